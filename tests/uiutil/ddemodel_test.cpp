// The DDE model: topics and items, their name lists and lookups.
#include <ddemodel.h>
#include <failloop.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <win16test.h>

#include <memory>
#include <string>

namespace {

// The host frees the texts it is given as blocks of the library's pool.
std::string Take(LPSTR text) {
    // Constructing a std::string from a null pointer is undefined, so null becomes readable text
    // that a failed comparison can print. The copy is made before the block is freed.
    std::string s = text ? text : "(null)";
    TLibraryPool::Free(text);
    return s;
}

class DDEModel : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    }
    void TearDown() override { app.reset(); }
    std::string HostString(UINT id) {
        // The buffer starts zeroed, so an identifier without a string reads as empty.
        char s[256] = {};
        LoadString(app->hInstance, id, s, sizeof s);
        return s;
    }
    std::unique_ptr<THostApp> app;
};

} // namespace

TEST_F(DDEModel, ListsNamesInOrderSeparatedByTabs) {
    TDDETopicCollection topics(5, 5);
    // An empty collection answers with a host text, not with an empty string.
    EXPECT_EQ(Take(topics.GetTopics()), HostString(3744));
    auto* quotes = new TDDETopic("Quotes", 17);
    topics.insert(quotes);
    topics.insert(new TDDETopic("Sales", 0));
    EXPECT_EQ(Take(topics.GetTopics()), "Quotes\tSales");

    EXPECT_EQ(quotes->value, 17);
    EXPECT_EQ(quotes->NumberOfItems(), 0);
    // The two calls differ for a topic without items: GetItemNames gives an empty string, while
    // GetItems on the collection gives host text 3743.
    EXPECT_EQ(Take(quotes->GetItemNames()), "");
    EXPECT_EQ(Take(quotes->items->GetItems()), HostString(3743));
    quotes->items->insert(new TDDEItem("Price", 3));
    quotes->items->insert(new TDDEItem("Volume", 4));
    EXPECT_EQ(quotes->NumberOfItems(), 2);
    EXPECT_EQ(Take(quotes->GetItemNames()), "Price\tVolume");
    EXPECT_EQ(Take(quotes->items->GetItems()), "Price\tVolume");

    // With no collection at all, GetItemNames gives text 3743 where an empty collection gave "".
    // The pointer is put back so that the topic is whole again when it is destroyed.
    TDDEItemCollection* kept = quotes->items;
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
    // 7 is neither of the two results, so the checks below prove that the flag is written on a hit
    // as well as on a miss.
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
    // Both a and b match; the item inserted later wins, whereas FindTopic above returned the
    // earlier topic.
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
    // Changing the caller's buffer after the call shows that the item holds its own copy.
    text[0] = 'X';
    LPSTR copy = item.GetData();
    EXPECT_STREQ(copy, "12.50");
    // GetData hands out a separate block, so freeing it leaves item.data usable.
    EXPECT_NE(copy, item.data);
    TLibraryPool::Free(copy);
    EXPECT_EQ(item.SetData("13"), 0);
    EXPECT_EQ(Take(item.GetData()), "13");
    EXPECT_EQ(item.reserved1 | item.reserved2 | item.reserved3, 0);
}

TEST_F(DDEModel, ShortOfMemoryTheHostIsToldAndNothingIsLost) {
    TDDEItem item("Price", 0);
    ASSERT_EQ(item.SetData("12.50"), 0);
    win16test::FailAllocation(1); // the copy
    EXPECT_EQ(Take(item.GetData()), HostString(3745));
    EXPECT_STREQ(item.data, "12.50");
    win16test::FailAllocation(1);
    // A failed SetData does not keep the old text: data is null afterwards, and GetData answers as
    // for an item that was never given any.
    EXPECT_EQ(item.SetData("13"), 4316);
    EXPECT_EQ(item.data, nullptr);
    EXPECT_EQ(Take(item.GetData()), HostString(3746));

    TDDETopicCollection topics(5, 5);
    win16test::FailAllocation(1);
    // GetTopics answers null when its allocation fails, empty collection or not, where GetData
    // above fell back to a host text.
    EXPECT_EQ(topics.GetTopics(), nullptr);
    topics.insert(new TDDETopic("Sales", 0));
    win16test::FailAllocation(1);
    EXPECT_EQ(topics.GetTopics(), nullptr);

    // Every allocation of the model failing in turn leaves nothing behind.
    int failed = win16test::EachAllocationFailing([&] {
        auto* topic = new TDDETopic("Quotes", 1);
        if (!topic) return;
        auto* price = topic->items ? new TDDEItem("Price", 0) : nullptr;
        // A negative result means the collection did not take the item, so it is deleted here;
        // once inserted, it is left to the topic.
        if (price && topic->items->insert(price) < 0) {
            delete price;
            price = nullptr;
        }
        if (price) price->SetData("12.50");
        Take(topic->GetItemNames());
        if (price) Take(price->GetData());
        delete topic;
    });
    // The lower bound keeps the test from passing when hardly any allocation was reached.
    EXPECT_GE(failed, 6);
}

TEST_F(DDEModel, HostTextsFitTheirBlocks) {
    // In the tests above these stand for no items, no topics, no memory for the copy and no data.
    for (UINT id : {3743u, 3744u, 3745u, 3746u}) {
        std::string s = HostString(id);
        EXPECT_FALSE(s.empty()) << id;
        // 49 characters and the terminating null make 50 bytes.
        EXPECT_LE(s.size(), 49u) << id;
    }
}
