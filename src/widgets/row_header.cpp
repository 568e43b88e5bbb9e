#include "widgets/row_header.h"

namespace gx {

RowHeader::RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowHeader::sizeHint() const {
    const int rows = count();
    if (rows == 0)
        return QHeaderView::sizeHint(); // nothing to measure
    QSize hint(0, 0);
    for (const int row : {0, rows - 1})
        if (!isSectionHidden(row))
            hint = hint.expandedTo(sectionSizeFromContents(row));
    return hint;
}

} // namespace gx
