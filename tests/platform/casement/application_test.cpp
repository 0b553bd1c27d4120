/*
 * Checks which application object a task gets back, and that an application deletes its main
 * window when it is destroyed. The lookup is keyed by task: the test registers two objects under
 * two task handles and expects the caller's own, then expects null once its object is gone.
 */
#include <applicat.h>
#include <casementtest.h>
#include <gtest/gtest.h>
#include <windobj.h>

TEST(GetApplicationObject, AnswersTheCallingTasksObject) {
    EXPECT_EQ(GetApplicationObject(), nullptr);
    {
        TApplication app("APP", 0x0100, 0, "", 1);
        EXPECT_EQ(GetApplicationObject(), &app);
        EXPECT_EQ(app.hInstance, 0x0100);
        EXPECT_EQ(app.MainWindow, nullptr);
        EXPECT_STREQ(app.nameOf(), "TApplication");

        // Another task's object is not the caller's.
        TApplication other("OTHER", 0x0200, 0, "", 1);
        // Any handle value other than the caller's will do; no task has to run under it.
        HTASK otherTask = static_cast<HTASK>(GetCurrentTask() + 8);
        casementtest::SetApplicationObject(otherTask, &other);
        casementtest::SetApplicationObject(GetCurrentTask(), &app);
        EXPECT_EQ(GetApplicationObject(), &app);
        // Cleared by hand because other dies at the end of this block and the entry would keep its
        // address.
        casementtest::SetApplicationObject(otherTask, nullptr);
    }
    EXPECT_EQ(GetApplicationObject(), nullptr); // gone with the object
}

TEST(GetApplicationObject, TheApplicationDeletesItsMainWindow) {
    struct Window : TWindowsObject {
        explicit Window(bool* gone) : TWindowsObject(nullptr), gone(gone) {}
        ~Window() override { *gone = true; }
        bool* gone;
    };
    bool gone = false;
    {
        TApplication app("APP", 0x0100, 0, "", 1);
        // The window comes from the heap because the application's destructor deletes it; gone is
        // declared outside the block so the window can still write to it then.
        app.MainWindow = new Window(&gone);
    }
    EXPECT_TRUE(gone);
}
