#pragma once

#include "common/file_io.h"
#include "project/app_state.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace gx::test {

// A window test over an empty configuration folder: documents are stored and read back by
// their project file.
class ConfFolderWindowTest : public ::testing::Test {
protected:
    // The configuration folder is the temporary folder itself, or its `subfolder` (made empty)
    // where the test needs the folder's name or room beside it.
    explicit ConfFolderWindowTest(std::filesystem::path subfolder = {})
        : m_subfolder(std::move(subfolder)) {}

    void SetUp() override {
        Texts().Fill_Default_Texts();
        state.Conf_Dir = std::filesystem::path(temp.path().toStdString());
        if (!m_subfolder.empty()) {
            state.Conf_Dir /= m_subfolder;
            std::filesystem::create_directories(state.Conf_Dir);
        }
        state.files.Set_Files(state.Conf_Dir);
    }
    void Store(ProjectFile file, const std::string &text) {
        ASSERT_TRUE(Write_File_Atomic(state.files.path(file), text).ok());
    }
    std::string Stored(ProjectFile file) {
        auto bytes = Read_File_Bytes(state.files.path(file));
        return bytes ? *bytes : std::string();
    }
    static void Show(QWidget *window) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    static QRect Cell_Rect(GridView *view, int row, int column) {
        auto *model = static_cast<GridModel *>(view->model());
        return view->visualRect(model->Index_Of(row, column));
    }

    QTemporaryDir temp;
    AppState state;
    QWidget root;

private:
    std::filesystem::path m_subfolder;
};

} // namespace gx::test
