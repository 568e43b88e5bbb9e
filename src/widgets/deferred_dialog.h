#pragma once

#include <QDialog>

namespace gx {

// A dialog whose controls are built when first needed: just before its first show, or when a
// caller asks for one of them (Ensure_Controls). The program creates every window at start and
// most runs open few of them; building the controls of all of them would cost more than the
// rest of the start. The constructor of a subclass sets what must exist from the start (object
// name, size, title, models); Build_Controls makes the widgets and gives them their texts.
class DeferredDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Builds the controls before the dialog is first shown.
    void setVisible(bool visible) override;

protected:
    // Runs Build_Controls once. Building changes no value the dialog holds: const callers may
    // ask for it.
    void Ensure_Controls() const;
    bool Controls_Built() const { return m_built; }
    virtual void Build_Controls() = 0;

private:
    bool m_built = false;
};

} // namespace gx
