#pragma once

#include <QDialog>

namespace gx {

struct Platform;

// About the program: fixed English texts, the software code, version and manual code.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(Platform &platform, QWidget *parent);

private:
    Platform &m_platform; // not owned
};

} // namespace gx
