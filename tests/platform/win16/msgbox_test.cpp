// Message boxes: recorded, answered at once, scripted answers first.
#include <gtest/gtest.h>
#include <win16test.h>

TEST(MessageBox, RecordsEachBoxAndAnswersItsDefaultButton) {
    struct Case {
        UINT style;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY}, // no third button: the first
    };
    // The default-button flag counts positions within the set named by the style: the second
    // button of MB_YESNO is No.
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox(0x42, "text", "caption", c.style), c.answer);

    const auto& shown = win16test::MessageBoxes();
    // This holds because the record is empty when the test begins. Boxes are kept in call order,
    // so shown[2] is the MB_YESNO case.
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_EQ(shown[0].owner, 0x42);
    EXPECT_EQ(shown[0].text, "text");
    EXPECT_EQ(shown[0].caption, "caption");
    // MB_OK adds nothing to MB_ICONEXCLAMATION, which is 0x30.
    EXPECT_EQ(shown[0].style, 0x30);
    EXPECT_EQ(shown[2].answer, IDNO);
}

TEST(MessageBox, ScriptedAnswersComeFirstInOrder) {
    win16test::AnswerMessageBox(IDNO);
    win16test::AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(MessageBox(0, "a", "b", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(0, "a", "b", MB_YESNOCANCEL), IDCANCEL);
    // Both scripted answers are used up, so the box falls back to its first button, Yes.
    EXPECT_EQ(MessageBox(0, "a", "b", MB_YESNOCANCEL), IDYES);
}

TEST(MessageBox, NullTextsAndUnknownTypes) {
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(win16test::MessageBoxes().back().caption, "Error");
    EXPECT_EQ(win16test::MessageBoxes().back().text, "");
    // No set of buttons has the number 9. The call answers 0 and is not recorded, so the count
    // stays at the one box above.
    EXPECT_EQ(MessageBox(0, "x", "y", 0x0009), 0);
    EXPECT_EQ(win16test::MessageBoxes().size(), 1u);
}

TEST(MessageBox, ResetForgetsScriptAndRecord) {
    win16test::AnswerMessageBox(IDCANCEL);
    MessageBox(0, "a", "b", MB_OK);
    // This answer is still unused when Reset comes. Had it survived, the box below would give
    // IDCANCEL instead of its default, IDOK.
    win16test::AnswerMessageBox(IDCANCEL);
    win16test::Reset();
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    EXPECT_EQ(MessageBox(0, "a", "b", MB_OKCANCEL), IDOK);
    win16test::ClearMessageBoxes();
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}
