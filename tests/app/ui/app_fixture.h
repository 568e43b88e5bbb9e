#pragma once

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "app/ui/toolkit_language.h"
#include "app/ui/window_registry.h"
#include "platform/platform_set.h"
#include "project/app_state.h"
#include "support/fake_platform.h"
#include "support/file_text.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace gx::test {

// While it lives, every message box that comes up is rejected at once: for tests that open
// many windows, some of which tell something at their show (a table whose other documents lack
// a value).
class RejectMessageBoxes {
public:
    RejectMessageBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->reject();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// A temporary workspace and the program's windows created over it, as the program entry does.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        m_work_dir = std::filesystem::path(m_temp.path().toStdString());
    }
    void TearDown() override {
        m_main.reset();
        Texts().Fill_Default_Texts();
        // The toolkit's own texts are the application's: back to English for the next test.
        Apply_Toolkit_Language("English");
    }

    // Creates the main window (start-up runs) and every other window.
    void Start() {
        m_main = std::make_unique<TFZozerovFirmWare>(m_state, m_registry, m_platform, m_work_dir);
        Create_Program_Windows(*m_main, m_state, m_registry, m_platform);
        m_main->show();
    }

    // Creates and opens the configuration "Plant1" through the New window, as a user does.
    void Open_New_Configuration() {
        When_Modal_Shown([](QWidget *modal) {
            QTest::keyClicks(modal->findChild<QLineEdit *>("E_New_Proj"), "Plant1");
            QTest::keyClick(modal->findChild<QLineEdit *>("E_New_Proj"), Qt::Key_Return);
        });
        m_main->Button("Btn_New")->click();
        ASSERT_TRUE(m_state.Configuration_Open());
    }

    void Write(const std::filesystem::path &relative, const std::string &bytes) {
        gx::test::Write_Text(m_work_dir / relative, bytes);
    }

    // Clicks a main window button and returns the name of the modal window it showed (closed
    // again with Cancel), or an empty name.
    QString Window_Shown_By(const char *button) {
        QString shown;
        When_Modal_Shown([&shown](QWidget *modal) {
            shown = modal->objectName();
            qobject_cast<QDialog *>(modal)->reject();
        });
        m_main->Button(button)->click();
        return shown;
    }

    template <typename T> T *Child(QWidget *parent, const char *name) {
        return parent->findChild<T *>(name);
    }

    QTemporaryDir m_temp;
    std::filesystem::path m_work_dir;
    AppState m_state;
    WindowRegistry m_registry;
    FakeUrlOpener m_urls;
    FakeHttpClient m_http;
    FakeProcessRunner m_process;
    Platform m_platform{&m_urls, &m_http, &m_process};
    std::unique_ptr<TFZozerovFirmWare> m_main;
};

} // namespace gx::test
