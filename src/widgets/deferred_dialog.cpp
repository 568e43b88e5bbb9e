/*
 * Builds the controls once, before the first show; setting m_built before Build_Controls makes a
 * request during building return.
 */
#include "widgets/deferred_dialog.h"

namespace gx {

void DeferredDialog::setVisible(bool visible) {
    if (visible)
        Ensure_Controls();
    QDialog::setVisible(visible);
}

void DeferredDialog::Ensure_Controls() const {
    if (m_built)
        return;
    auto *self = const_cast<DeferredDialog *>(this);
    self->m_built = true;
    self->Build_Controls();
}

} // namespace gx
