// The DDE model: topics and items, their name lists and lookups.
#include <ddemodel.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <win16test.h>

#include <memory>
#include <string>

namespace {

// Takes over an array the model made with new[], copies it and frees it, so a list can be compared
// in one expression without a leak. A null pointer becomes "(null)", which keeps it apart from an
// empty list.
std::string Take(LPSTR text) {
    std::string s = text ? text : "(null)";
    delete[] text;
    return s;
}

class DDEModel : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    }
    void TearDown() override { app.reset(); }
    // Reads the expected text from the same string table the model is compared against, so
    // rewording a resource does not break these tests.
    std::string HostString(UINT id) {
        char s[256] = {};
        LoadString(app->hInstance, id, s, sizeof s);
        return s;
    }
    std::unique_ptr<THostApp> app;
};

} // namespace

TEST_F(DDEModel, ListsNamesInOrderSeparatedByTabs) {
    TDDETopicCollection topics(5, 5);
    EXPECT_EQ(Take(topics.GetTopics()), HostString(3744));
    auto* quotes = new TDDETopic("Quotes", 17);
    topics.insert(quotes);
    topics.insert(new TDDETopic("Sales", 0));
    EXPECT_EQ(Take(topics.GetTopics()), "Quotes\tSales");

    EXPECT_EQ(quotes->value, 17);
    EXPECT_EQ(quotes->NumberOfItems(), 0);
    // The two ways to list an empty topic differ: GetItemNames gives an empty string, while
    // GetItems on the collection itself gives host string 3743.
    EXPECT_EQ(Take(quotes->GetItemNames()), "");
    EXPECT_EQ(Take(quotes->items->GetItems()), HostString(3743));
    quotes->items->insert(new TDDEItem("Price", 3));
    quotes->items->insert(new TDDEItem("Volume", 4));
    EXPECT_EQ(quotes->NumberOfItems(), 2);
    EXPECT_EQ(Take(quotes->GetItemNames()), "Price\tVolume");
    EXPECT_EQ(Take(quotes->items->GetItems()), "Price\tVolume");

    TDDEItemCollection* kept = quotes->items;
    // Without a collection the topic counts 0 items and its name list turns into string 3743. The
    // old pointer goes back afterwards, so that the topic is destroyed with the collection it was
    // made with.
    quotes->items = nullptr; // as if it could not be made
    EXPECT_EQ(quotes->NumberOfItems(), 0);
    EXPECT_EQ(Take(quotes->GetItemNames()), HostString(3743));
    quotes->items = kept;
}

TEST_F(DDEModel, FindsItemsLastAndTopicsFirstIgnoringCase) {
    TDDETopicCollection topics(5, 5);
    auto* first = new TDDETopic("Sales", 1);
    auto* second = new TDDETopic("SALES", 2);
    topics.insert(first);
    topics.insert(second);
    // Starts at 7, a value neither outcome gives, so the 0 after a hit shows that the lookup wrote
    // it.
    int16_t notFound = 7;
    EXPECT_EQ(topics.FindTopic("sales", &notFound), first);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(topics.FindTopic("Stock", &notFound), nullptr);
    EXPECT_EQ(notFound, 1);

    auto* a = new TDDEItem("Price", 0);
    auto* b = new TDDEItem("price", 0);
    first->items->insert(a);
    first->items->insert(new TDDEItem("Volume", 0));
    first->items->insert(b);
    // Both "Price" and "price" match; the later insert wins here, whereas FindTopic above returned
    // the earlier of its two matches.
    EXPECT_EQ(first->items->FindItem("PRICE", &notFound), b);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(first->items->FindItem("Bid", &notFound), nullptr);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(first->items->FindItem(nullptr, &notFound), nullptr);
    EXPECT_EQ(notFound, 1);
}

TEST_F(DDEModel, ItemDataIsCopiedBothWays) {
    TDDEItem item("Price", 9);
    EXPECT_EQ(Take(item.GetData()), HostString(3746));
    std::string text = "12.50";
    EXPECT_EQ(item.SetData(text.c_str()), 0);
    // Changing the caller's buffer after SetData must not reach the item, which shows that it
    // holds its own copy.
    text[0] = 'X';
    LPSTR copy = item.GetData();
    EXPECT_STREQ(copy, "12.50");
    EXPECT_NE(copy, item.data);
    delete[] copy;
    EXPECT_EQ(item.SetData("13"), 0);
    EXPECT_EQ(Take(item.GetData()), "13");
    // The three fields are joined by OR, so the result is 0 only if none of them has a bit set.
    EXPECT_EQ(item.reserved1 | item.reserved2 | item.reserved3, 0);
}

TEST_F(DDEModel, HostTextsFitTheirBlocks) {
    for (UINT id : {3743u, 3744u, 3745u, 3746u}) {
        std::string s = HostString(id);
        EXPECT_FALSE(s.empty()) << id;
        // 49 characters and the closing zero make 50 bytes.
        EXPECT_LE(s.size(), 49u) << id;
    }
}
