// The interpreter of CHpglFile: what each command does to the pen, the label settings
// and the record list.
#include <cmath>

#include "geometry/GeomUtil.h"
#include "import/HpglFile.h"

namespace
{
constexpr int Mnemonic(char a, char b)
{
    // Packs the two letters into one int for switch dispatch; order matters, so "PD" and "DP"
    // differ.
    return (a << 8) | b;
}

// Plotter coordinates are nearly always whole numbers, which round to themselves; the
// shared rounding handles the rest.
inline int RoundParam(double v)
{
    // The range test keeps the cast defined; a whole value such as 250.0 returns 250 without
    // rounding.
    if (v > -2147483648.0 && v < 2147483648.0)
    {
        const int n = static_cast<int>(v);
        if (n == v)
            return n;
    }
    return RoundHalfUp(v);
}
} // namespace

HpglCmdClass CHpglFile::ClassifyCommand(const char* szMnemonic)
{
    switch (Mnemonic(szMnemonic[0], szMnemonic[1]))
    {
    case Mnemonic('D', 'F'):
        return HC_DEFAULTS;
    case Mnemonic('L', 'B'):
        // Reading LB starts a new label, so the previous label text is dropped while the command
        // is classified.
        m_strLabel.clear();
        return HC_LABEL;
    case Mnemonic('D', 'T'):
        return HC_TERMINATOR;
    default:
        return HC_PARAMS;
    }
}

void CHpglFile::AppendPenDownRun(const std::vector<double>& arrParams)
{
    // An odd trailing parameter is ignored: five values give two pairs.
    const std::size_t nValues = arrParams.size() / 2 * 2;
    // Each run is a move to the current pen, then the points; the pen ends on the run's last pair.
    m_arrInstructions.Append(HI_MOVE, {m_nPenX, m_nPenY});
    int* pPoints = m_arrInstructions.AppendUninitialized(HI_POINTS, nValues);
    for (std::size_t i = 0; i < nValues; ++i)
        pPoints[i] = RoundParam(arrParams[i]);
    m_nPenX = pPoints[nValues - 2];
    m_nPenY = pPoints[nValues - 1];
    // Counted against the output limits for label strokes.
    m_nPointValues += nValues;
}

void CHpglFile::ExecuteCommand(HpglCommand& cmd)
{
    const std::vector<double>& p = cmd.arrParams;
    const std::size_t n = p.size();
    switch (Mnemonic(cmd.szMnemonic[0], cmd.szMnemonic[1]))
    {
    case Mnemonic('P', 'D'):
        if (n >= 2)
            AppendPenDownRun(p);
        // PD with no coordinates only lowers the pen.
        m_bPenDown = TRUE;
        break;

    case Mnemonic('P', 'U'):
        if (n >= 2)
        {
            m_nPenX = RoundParam(p[n - 2]);
            m_nPenY = RoundParam(p[n - 1]);
        }
        m_bPenDown = FALSE;
        break;

    case Mnemonic('P', 'A'):
        if (n < 2)
            break;
        // With the pen down PA draws like PD; with it up only the last pair counts, as for PU.
        if (m_bPenDown)
        {
            AppendPenDownRun(p);
        }
        else
        {
            m_nPenX = RoundParam(p[n - 2]);
            m_nPenY = RoundParam(p[n - 1]);
        }
        break;

    case Mnemonic('P', 'G'):
    case Mnemonic('F', 'R'):
        m_arrInstructions.Append(HI_PAGE);
        break;

    case Mnemonic('L', 'T'):
        // LT alone, or a last parameter rounding to 0, means solid; anything else means patterned.
        m_arrInstructions.Append(HI_LINETYPE, {n > 0 && RoundParam(p[n - 1]) != 0 ? 1 : 0});
        break;

    case Mnemonic('S', 'P'):
        m_arrInstructions.Append(HI_PEN, {n > 0 ? RoundParam(p[0]) : 0});
        break;

    case Mnemonic('L', 'O'):
    {
        const int nOrigin = n > 0 ? RoundParam(p[0]) : 1;
        // Origins 1 to 19 except 10 are kept; any other value falls back to 1.
        m_nLabelOrigin = (nOrigin < 1 || nOrigin > 19 || nOrigin == 10) ? 1 : nOrigin;
        break;
    }

    case Mnemonic('S', 'I'):
        if (n >= 2)
        {
            m_dCharWidth = p[0];
            m_dCharHeight = p[1];
        }
        else
        {
            m_dCharWidth = 0.285;
            m_dCharHeight = 0.375;
        }
        break;

    case Mnemonic('D', 'I'):
        if (n < 2)
            m_dDirection = 0.0;
        else if (p[0] != 0.0 || p[1] != 0.0)
            m_dDirection = std::atan2(p[1], p[0]) * (180.0 / 3.1415926535);
        break;

    case Mnemonic('D', 'R'):
        // Only axis-aligned relative directions are recognised; any other pair leaves m_dDirection
        // unchanged.
        if (n == 0)
            m_dDirection = 0.0;
        else if (n == 2 && p[0] != 0.0 && p[1] == 0.0)
            m_dDirection = 0.0;
        else if (n == 2 && p[0] == 0.0 && p[1] != 0.0)
            m_dDirection = 90.0;
        break;

    case Mnemonic('L', 'B'):
        DrawLabel();
        break;

    case Mnemonic('I', 'N'):
        m_nPenX = 0;
        m_nPenY = 0;
        m_bPenDown = FALSE;
        // IN also homes and lifts the pen, then does everything DF does.
        [[fallthrough]];
    case Mnemonic('D', 'F'):
        ResetLabelSettings();
        // The parameterless line-type record is written only once the list holds something.
        if (!m_arrInstructions.empty())
            m_arrInstructions.Append(HI_LINETYPE);
        break;

    default:
        break;
    }
}
