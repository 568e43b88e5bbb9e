#pragma once

#include <QDialog>

class QPushButton;

namespace gx {

struct Platform;

// About the program: fixed English texts, the software code, version and manual code.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(Platform &platform, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform; // not owned
    QPushButton *m_ok = nullptr;
};

} // namespace gx
