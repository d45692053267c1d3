// CIpAddressEdit is the address field of the machine settings: four number fields of 0 to
// 255 separated by dots; typing moves on to the next field after three digits or a dot.
// The address is held as the link keeps it, the first field in the lowest byte; an empty
// field counts as 0.
#pragma once

#include <array>

#include <QWidget>

#include "platform/Types.h"

class QLineEdit;

class CIpAddressEdit : public QWidget
{
    Q_OBJECT

public:
    explicit CIpAddressEdit(QWidget* pParent = nullptr);

    void SetAddress(DWORD dwAddress);
    // Valid only when no field is out of range.
    DWORD GetAddress() const;
    // The first field that holds more than 255 (typing lets three digits in), or -1.
    int FirstFieldOutOfRange() const;
    QLineEdit* Field(int nIndex) const { return m_apFields[static_cast<std::size_t>(nIndex)]; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void MoveToField(std::size_t nIndex);

    std::array<QLineEdit*, 4> m_apFields{};
};
