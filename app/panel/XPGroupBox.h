// CXPGroupBox is the control panel's group frame: a title band in its own colour with a
// bold title above a body of another colour. The controls of the group are laid out in it
// below the band.
#pragma once

#include <QColor>
#include <QWidget>

class CXPGroupBox : public QWidget
{
    Q_OBJECT

public:
    explicit CXPGroupBox(const QString& strTitle, QWidget* pParent = nullptr);
    ~CXPGroupBox() override;

    QString Title() const { return m_strTitle; }
    void SetTitle(const QString& strTitle);
    void SetTitleColor(const QColor& clrTitle);
    void SetBodyColor(const QColor& clrBody);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QFont TitleFont() const;
    int TitleHeight() const;
    void UpdateMargins();

    QString m_strTitle;
    QColor m_clrTitle{201, 201, 151};
    QColor m_clrBody{240, 240, 240};
};
