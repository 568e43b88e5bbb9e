#include "widgets/dialog_placement.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A dialog reshown after the window system placed it elsewhere (the creeping of a title bar's
// height at each showing) comes back where the user left it.
TEST(DialogPlacementTest, AReshownDialogIsWhereItWasLeft) {
    gx::DialogPlacement placement;
    qApp->installEventFilter(&placement);
    QDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(123, 77);
    QApplication::processEvents();
    const QPoint left_at = dialog.pos();
    dialog.hide();
    dialog.move(left_at + QPoint(0, 20));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.pos(), left_at);
    dialog.hide();
    qApp->removeEventFilter(&placement);
}

} // namespace
