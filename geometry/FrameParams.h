// The parameter blocks of the three outer-frame variants: their fields and defaults, the
// normalisations the frame dialogs apply, and the raw little-endian files they are kept in
// ("temp.olpv1/2/3", user files .opv1 and .opv2). Lengths are millimetres.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Which side of a frame carries the notches or the locating boxes; any other value adds
// nothing.
enum FrameSide : std::int32_t
{
    FRAME_SIDE_NONE = 0,
    FRAME_SIDE_LEFT = 1,
    FRAME_SIDE_BOTTOM = 2,
    FRAME_SIDE_RIGHT = 3,
    FRAME_SIDE_TOP = 4,
};

// Reading a block (FromBytes, LoadFile) takes at most the block's size of bytes, as a raw
// read does: a shorter file fills only the block's leading bytes and the rest keeps its
// values; bytes beyond the block are ignored. What holds a NaN or an infinity is refused and
// the block stays as it was. Writing produces exactly the block's size.
enum class FrameFileResult
{
    Loaded,
    CannotOpen, // missing, unreadable or not a plain file: the block is unchanged
    NotFinite,  // a NaN or an infinity: refused, the block is unchanged
};

// Frame V1: a rectangle with notches on one side and two locating boxes.
struct FrameParamsV1
{
    static constexpr std::size_t kFileSize = 144;

    std::int32_t bRoundLT = 0;
    std::int32_t bRoundLB = 0;
    std::int32_t bRoundRT = 1;
    std::int32_t bRoundRB = 1;
    std::int32_t bArcNotch = 1;
    std::int32_t bClockwise = 0;
    double dNotchWidth = 4.8;
    double dNotchDepth = 16.8;
    double dNotchSpacing = 250.0;
    std::int32_t nNotchLimit = 3; // 0: no limit
    FrameSide nNotchSide = FRAME_SIDE_NONE;
    double dNotchRadius = 10.0;
    double dBoxAlong = 35.0;
    double dBoxAcross = 15.0;
    double dBoxFromBorder = 27.0;
    double dBoxFromCentre = 312.5;
    FrameSide nBoxSide = FRAME_SIDE_NONE;
    std::int32_t bBoxArcEnds = 1;
    double dCornerRadius = 30.0;
    double dMarginTop = 30.0;
    double dMarginBottom = 30.0;
    double dMarginLeft = 30.0;
    double dMarginRight = 30.0;

    // Every field takes its default except the two side selectors.
    void SetDefaults();

    std::string ToBytes() const;
    bool FromBytes(std::string_view bytes);
    FrameFileResult LoadFile(const std::string& strPath);
    bool SaveFile(const std::string& strPath, std::string* pstrError = nullptr) const;

    bool operator==(const FrameParamsV1&) const = default;
};

// Frame V2: a left side with clamp slots, rounded right corners and two boxes.
struct FrameParamsV2
{
    static constexpr std::size_t kFileSize = 160;

    double dMarginLeft = 60.0;
    double dMarginRight = 30.0;
    double dMarginTop = 30.0;
    double dMarginBottom = 30.0;
    double dRadiusRT = 10.0; // 0: sharp corner
    double dRadiusRB = 10.0;
    double dBoxDx = 30.0; // 0: no boxes
    double dBoxDy = 160.0;
    double dBoxW = 12.0;
    double dBoxH = 24.0;
    double dSlotRadius = 10.0; // 0: sharp mouth
    double dSlotDepth = 24.0;
    double dSlotWidth = 10.0;
    double dSlotT3 = 0.0; // spacings of the upper and lower slots; 0: none
    double dSlotT2 = 0.0;
    double dSlotT1 = 0.0;
    double dSlotB1 = 0.0;
    double dSlotB2 = 0.0;
    double dSlotB3 = 0.0;
    std::int32_t bBoxArcEnds = 1;
    std::int32_t bSlotArcBottom = 1;

    void SetDefaults() { *this = FrameParamsV2(); }
    // Clamps the slot radius to the slot, drops spacings that follow a missing one and
    // spacings too small for a slot.
    void NormalizeParams();

    std::string ToBytes() const;
    bool FromBytes(std::string_view bytes);
    FrameFileResult LoadFile(const std::string& strPath);
    bool SaveFile(const std::string& strPath, std::string* pstrError = nullptr) const;

    bool operator==(const FrameParamsV2&) const = default;
};

// One clamp slot of frame V3.
struct SlotEntry
{
    static constexpr std::size_t kSize = 40;

    std::int32_t bUsed = 0;
    std::int32_t bArcBottom = 0;
    double dDist = 0.0; // signed distance from the frame's centre line, up positive
    double dWidth = 0.0;
    double dDepth = 0.0; // from the frame's left edge
    double dRadius = 0.0;

    bool operator==(const SlotEntry&) const = default;
};

// Frame V3: a left side with up to 20 freely placed clamp slots. The entries in use stand
// first, sorted by distance, largest first; the builder stops at the first free entry.
struct FrameParamsV3
{
    static constexpr std::size_t kHeadSize = 88;
    static constexpr int kMaxSlots = 20;
    static constexpr std::size_t kFileSize = kHeadSize + kMaxSlots * SlotEntry::kSize; // 888

    std::int32_t bRoundRT = 1;
    std::int32_t bRoundRB = 1;
    double dCornerRadius = 20.0;
    double dMarginTop = 30.0;
    double dMarginBottom = 30.0;
    double dMarginLeft = 40.0;
    double dMarginRight = 30.0;
    std::int32_t nReserved = 1; // stored only
    std::int32_t bNewArcBottom = 0;
    double dNewDist = 0.0;
    double dNewWidth = 4.8;
    double dNewDepth = 16.8;
    double dNewRadius = 10.0;
    std::array<SlotEntry, kMaxSlots> aSlots{};

    // Every head field takes its default except bNewArcBottom; the slot table stays.
    void SetDefaults();
    // Normalises the corner flags and radius and removes an entry whose distance equals
    // the next one's.
    void NormalizeSlots();
    // Orders the entries in use by distance, largest first, keeping equal ones in order.
    void SortSlots();
    // Moves the entries in use before the free ones, keeping their order, so that no slot
    // stands behind a free entry where the builder would never reach it.
    void CompactSlots();
    // Number of entries in use before the first free one.
    int UsedSlotCount() const;
    // Puts the slot into the first free entry, then sorts and normalises the table, so a
    // slot at the distance of one in the table replaces that one's size and bottom. False,
    // and nothing changed, when all entries are in use.
    bool AddSlot(const SlotEntry& slot);
    // Removes the entry in use at nRow (0 first): the later entries move up one place and
    // the last entry is freed. False for a row that holds no slot.
    bool DeleteSlot(int nRow);

    std::string ToBytes() const;
    // Also compacts the slot table.
    bool FromBytes(std::string_view bytes);
    FrameFileResult LoadFile(const std::string& strPath);
    bool SaveFile(const std::string& strPath, std::string* pstrError = nullptr) const;

    bool operator==(const FrameParamsV3&) const = default;
};

extern FrameParamsV1 g_FrameV1;
extern FrameParamsV2 g_FrameV2;
extern FrameParamsV3 g_FrameV3;
