// Small storable classes of the tests' own, and helpers that write into and
// read from byte strings.
#pragma once

#include <gtest/gtest.h>
#include <objstrm.h>
#include <win16test.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// A value; counts the leaves alive so a test can see what was deleted.
class TLeaf : public TStreamable {
public:
    explicit TLeaf(int16_t v = 0) : value(v) { ++live; }
    ~TLeaf() override { --live; }
    TLeaf* Copy() { return new TLeaf(value); }
    const char* StreamClassName() const override { return "TLeaf"; }
    static TStreamable* build() { return new TLeaf; }

    int16_t value;
    static inline int live = 0;

protected:
    void write(opstream& os) override { os << value; }
    void* read(ipstream& is) override {
        is >> value;
        return this;
    }
};

// Owns its child node and its leaf; link is shared and not owned.
class TNode : public TStreamable {
public:
    TNode() { ++live; }
    ~TNode() override {
        --live;
        delete child;
        delete leaf;
    }
    TNode* Copy() {
        TNode* n = new TNode;
        n->child = child ? child->Copy() : nullptr;
        n->leaf = leaf ? leaf->Copy() : nullptr;
        n->link = link;
        return n;
    }
    const char* StreamClassName() const override { return "TNode"; }
    static TStreamable* build() { return new TNode; }

    TNode* child = nullptr;
    TLeaf* leaf = nullptr;
    TStreamable* link = nullptr;
    static inline int live = 0;

protected:
    void write(opstream& os) override { os << child << leaf << link; }
    void* read(ipstream& is) override {
        is.readOwned(child);
        is.readOwned(leaf);
        is >> link;
        return this;
    }
};

// Never registered.
class TStranger : public TStreamable {
public:
    const char* StreamClassName() const override { return "TStranger"; }

protected:
    void write(opstream& os) override { os << int16_t(7); }
    void* read(ipstream&) override { return this; }
};

inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s.push_back(char(c));
    return s;
}

inline std::string Counted(const std::string& text) { return char(text.size()) + text; }

template <class F> std::string Written(F write) {
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    write(os);
    return sb.str();
}

// An input stream over a copy of the bytes.
struct Reader {
    explicit Reader(const std::string& bytes) : sb(bytes, std::ios::in), is(&sb) {}
    std::stringbuf sb;
    ipstream is;
    // What is left unread.
    std::string Rest() {
        std::string s;
        for (int c; (c = sb.sbumpc()) != EOF;)
            s.push_back(char(c));
        return s;
    }
};

// The texts of the message boxes shown so far.
inline std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& b : win16test::MessageBoxes())
        texts.push_back(b.text);
    return texts;
}
