#pragma once
// A single-line edit that keeps only digits (and the hexadecimal letters while EnableHexa is set).
#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    bool EnableHexa() const { return m_enableHexa; }
    void SetEnableHexa(bool enable);

    // The text's allowed characters, in order.
    static QString Filter(const QString &text, bool enableHexa);

Q_SIGNALS:
    // Fires after the text has been filtered.
    void Changed(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFilter();
    bool m_enableHexa = true;
    bool m_filtering = false;
};
