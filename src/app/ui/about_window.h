#pragma once

#include "widgets/deferred_dialog.h"

class QPushButton;

namespace gx {

struct Platform;

// About the program: fixed English texts, the software code, version and manual code.
class TFAbout : public DeferredDialog {
    Q_OBJECT
public:
    TFAbout(Platform &platform, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The texts, the link, the picture and OK.
    void Build_Controls() override;

    Platform &m_platform; // not owned
    QPushButton *m_ok = nullptr;
};

} // namespace gx
