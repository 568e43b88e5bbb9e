/*
 * Vertical header whose size hint measures only its first and last sections, skipping hidden ones;
 * no sections give zero by zero.
 */
#include "common/ui/row_header.h"

namespace gx {

RowHeader::RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowHeader::sizeHint() const {
    QSize hint(0, 0);
    const int rows = count();
    if (rows == 0)
        return hint;
    for (const int row : {0, rows - 1})
        if (!isSectionHidden(row))
            hint = hint.expandedTo(sectionSizeFromContents(row));
    return hint;
}

} // namespace gx
