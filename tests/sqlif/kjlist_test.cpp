/*
 * Checks singly linked lists of tables, columns and strings whose nodes own copies of their texts.
 * A constructor given the address of a head pointer joins the new node to the end of that list,
 * and deleting a head frees the nodes behind it. The underscore functions offer the same
 * operations as plain calls that also accept a null list. Several tests make one chosen allocation
 * fail, which relies on the order in which a node and its texts are allocated.
 */
#include <kjlist.h>
#include <libpool.h>
#include <win16test.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(TStringList* list) {
    // A null text is shown as "(null)", since a std::string cannot be built from a null pointer.
    std::vector<std::string> out;
    for (TStringList* n = list; n; n = n->Next())
        out.push_back(n->lpszText ? n->lpszText : "(null)");
    return out;
}

TStringList* MakeStrings(std::initializer_list<const char*> texts) {
    // The first constructor call sets head and the later ones append, so the results of new need
    // not be kept. The caller owns the list and frees it through its head.
    TStringList* head = nullptr;
    for (const char* t : texts)
        new TStringList(t, &head);
    return head;
}

TEST(KJList, NodesJoinTheirHeadInOrder) {
    TColumnList* cols = nullptr;
    // With cols still null, this node becomes the head. The next two leave cols alone and go to
    // the end, whether made by new or by the plain function.
    auto* first = new TColumnList("ID", 4, 4, &cols);
    new TColumnList("NAME", 2, 31, &cols);
    _NewColumnList("PRICE", 3, 5, &cols);
    ASSERT_EQ(cols, first);
    ASSERT_NE(cols->Next(), nullptr);
    EXPECT_STREQ(cols->Next()->lpszName, "NAME");
    EXPECT_EQ(cols->Next()->nType, 2u);
    EXPECT_EQ(cols->Next()->lWidth, 31);
    EXPECT_STREQ(cols->Next()->Next()->lpszName, "PRICE");
    EXPECT_EQ(cols->Next()->Next()->Next(), nullptr);

    // Without a head the node stands alone.
    auto* alone = new TColumnList("X", 1, 2, nullptr);
    EXPECT_EQ(alone->next, nullptr);
    delete alone;
    EXPECT_EQ(_DeleteColumnList(cols), 0);
}

TEST(KJList, NodesOwnCopiesOfTheirTexts) {
    char name[] = "ORDERS", owner[] = "SALES", qualifier[] = "SHOP";
    TTableList* tables = _NewTableList(name, owner, qualifier, 0, nullptr);
    ASSERT_NE(tables, nullptr);
    // Changing the caller's arrays afterwards shows that the node kept copies and not the pointers
    // it was given.
    name[0] = owner[0] = qualifier[0] = '?';
    EXPECT_STREQ(tables->lpszName, "ORDERS");
    EXPECT_STREQ(tables->lpszOwner, "SALES");
    EXPECT_STREQ(tables->lpszQualifier, "SHOP");
    EXPECT_EQ(tables->nKind, 0);
    EXPECT_STREQ(TLibraryPool::OwnerOf(tables), "KJ_SIFUT");
    EXPECT_STREQ(TLibraryPool::OwnerOf(tables->lpszOwner), "KJ_SIFUT");
    EXPECT_EQ(_DeleteTableList(tables), 0);
}

TEST(KJList, LinkingChains) {
    TStringList* list = MakeStrings({"A", "B"});
    TStringList* chain = MakeStrings({"X", "Y"});
    // The whole chain goes in, not just its first node: A now leads to X, and Y leads on to B.
    EXPECT_EQ(list->InsertAfterCurrent(chain), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "X", "Y", "B"}));

    // A null chain is reported with 1 and the list stays intact.
    EXPECT_EQ(list->InsertAfterCurrent(nullptr), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "X", "Y", "B"}));

    // The call starts at X, the second node, and still adds after B, because AddToEnd goes to the
    // last node from wherever it is called. The added nodes then belong to the list, so one delete
    // is enough.
    EXPECT_EQ(list->Next()->AddToEnd(MakeStrings({"C", "D"})), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "X", "Y", "B", "C", "D"}));
    delete list;
}

TEST(KJList, StringSearchIsExactAndStartsAtItsNode) {
    TStringList* upper = MakeStrings({"ABC"});
    TStringList* third = MakeStrings({"x", "y", "abc"});
    // A match needs the same case and the same length: neither the shorter "ab" nor the longer
    // "abcd" finds "abc". A null text matches nothing.
    struct {
        TStringList* from;
        const char* text;
        int16_t found;
    } cases[] = {
        {upper, "abc", 0},
        {third, "abc", 1},
        {third, "ab", 0},
        {third, "abcd", 0},
        {third->Next()->Next(), "abc", 1},
        {third->Next(), "x", 0}, // nodes before the start are not searched
        {third, nullptr, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.from->IsStringInList(c.text), c.found) << (c.text ? c.text : "(null)");
    EXPECT_EQ(_IsStringInList(third, "y"), 1);
    EXPECT_EQ(_IsStringInList(nullptr, "y"), 0);
    delete upper;
    _DeleteStringList(third);
}

TEST(KJList, DeletingNullListsDoesNothing) {
    EXPECT_EQ(_DeleteTableList(nullptr), 0);
    EXPECT_EQ(_DeleteStringList(nullptr), 0);
    EXPECT_EQ(_DeleteColumnList(nullptr), 0);
}

TEST(KJList, CopyListCopiesEveryNodeFromItsStart) {
    TTableList* tables = nullptr;
    new TTableList("T1", "O1", "Q1", 0, &tables);
    new TTableList("T2", "O2", "Q2", 3, &tables);
    TTableList* copy = nullptr;
    ASSERT_EQ(tables->CopyList(&copy), 0);
    ASSERT_NE(copy, nullptr);
    // The copy has its own nodes and its own texts, so either list can be deleted without harming
    // the other.
    EXPECT_NE(copy, tables);
    EXPECT_NE(copy->lpszName, tables->lpszName);
    EXPECT_STREQ(copy->lpszName, "T1");
    ASSERT_NE(copy->Next(), nullptr);
    EXPECT_STREQ(copy->Next()->lpszQualifier, "Q2");
    EXPECT_EQ(copy->Next()->nKind, 3);
    EXPECT_EQ(copy->Next()->Next(), nullptr);

    TStringList* strings = MakeStrings({"a", "b", "c"});
    TStringList* tail = nullptr;
    // Copying begins at the node it is called on, so "a" is left out.
    ASSERT_EQ(strings->Next()->CopyList(&tail), 0);
    EXPECT_EQ(Texts(tail), (std::vector<std::string>{"b", "c"}));
    delete tail;
    delete strings;
    delete copy;
    delete tables;
}

TEST(KJList, CopyListThatRunsOutOfMemoryLeavesNothing) {
    TColumnList* cols = nullptr;
    new TColumnList("A", 1, 2, &cols);
    new TColumnList("B", 1, 2, &cols);
    new TColumnList("C", 1, 2, &cols);
    // A marker address that is only compared, never followed. It shows that a failed copy does not
    // write to the caller's pointer at all, not even null.
    TColumnList* keep = reinterpret_cast<TColumnList*>(0x1234);
    TColumnList* out = keep;
    win16test::FailAllocation(5); // the third node: A, "A", B, "B", then this
    EXPECT_EQ(cols->CopyList(&out), 1);
    EXPECT_EQ(out, keep);
    delete cols;
}

// A text that could not be copied leaves the node with a null text; the
// searches pass over it and copies keep it as it is.
TEST(KJList, NodesWithoutTheirTextsAreSafe) {
    TStringList* list = MakeStrings({"first"});
    win16test::FailAllocation(2); // the node is made, its copy of the text fails
    // The node still joins the list although its text is missing, so code that walks a list has to
    // expect null texts in the middle.
    auto* bare = new TStringList("lost", &list);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->lpszText, nullptr);
    new TStringList("last", &list);
    EXPECT_EQ(list->IsStringInList("last"), 1);
    EXPECT_EQ(list->IsStringInList("lost"), 0);

    TStringList* copy = nullptr;
    ASSERT_EQ(list->CopyList(&copy), 0);
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"first", "(null)", "last"}));

    // The allocations run node, name, owner, qualifier. Only the third fails, so the qualifier
    // after it is still copied.
    win16test::FailAllocation(3); // the owner of the table
    TTableList* table = _NewTableList("T", "O", "Q", 1, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->lpszName, "T");
    EXPECT_EQ(table->lpszOwner, nullptr);
    EXPECT_STREQ(table->lpszQualifier, "Q");
    TTableList* tableCopy = nullptr;
    // A null owner in the source is not taken for an allocation failure: the copy succeeds and has
    // a null owner too.
    ASSERT_EQ(table->CopyList(&tableCopy), 0);
    EXPECT_EQ(tableCopy->lpszOwner, nullptr);
    EXPECT_STREQ(tableCopy->lpszQualifier, "Q");

    auto* nullText = new TColumnList(nullptr, 1, 2, nullptr); // no text given at all
    EXPECT_EQ(nullText->lpszName, nullptr);
    delete nullText;
    delete tableCopy;
    delete table;
    delete copy;
    delete list;
}

TEST(KJList, ConstructorWithoutMemoryAnswersNull) {
    TStringList* head = nullptr;
    // The node itself is the first allocation. When it fails, the head is not touched, so a
    // caller's list stays as it was.
    win16test::FailAllocation(1);
    EXPECT_EQ(_NewStringList("x", &head), nullptr);
    EXPECT_EQ(head, nullptr);
}

// Deep enough that freeing or copying node by node through recursion
// would overflow the stack.
TEST(KJList, LongListsAreCopiedAndFreedWithoutRecursion) {
    constexpr int kNodes = 300000;
    TStringList* head = new TStringList("0", nullptr);
    TStringList* tail = head;
    for (int i = 1; i < kNodes; ++i) {
        auto* n = new TStringList("n", nullptr);
        // Linking behind the known tail needs no walk. Walking from the head for each of the
        // 300000 nodes would add up to about 45 thousand million steps.
        ASSERT_EQ(tail->InsertAfterCurrent(n), 0);
        tail = n;
    }
    TStringList* copy = nullptr;
    ASSERT_EQ(head->CopyList(&copy), 0);
    int count = 0;
    for (TStringList* n = copy; n; n = n->Next())
        ++count;
    EXPECT_EQ(count, kNodes);
    // One list is freed through the plain function and the other through delete, so both ways are
    // tried at this length.
    EXPECT_EQ(_DeleteStringList(copy), 0);
    delete head;
}

} // namespace
