// The sample host's report: the rows of a query laid out on as many pages
// as they need, in hundredths of an inch.  Each page has the title in a
// band, the headings over a rule, the rows, and the page number; columns are
// as wide as their widest text, narrowed (smaller type, then cut texts) when
// the page is not wide enough, and numbers are set flush right.  A value the
// format asked to show in red is drawn in red.
#pragma once

#include <windows.h>

#include <label.h>
#include <picture.h>
#include <shapes.h>
#include <space.h>
#include <tools.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace demoreport {

struct Cell {
    std::string text;
    bool red = false;
};

// What a query gave: its column headings, which columns hold numbers, and
// the rows of formatted values.
struct Table {
    std::vector<std::string> headings;
    std::vector<bool> numeric;
    std::vector<std::vector<Cell>> rows;
};

// The page in hundredths of an inch, and the margin kept free on each side.
struct PageSize {
    int16_t width = 850;
    int16_t height = 1100;
    int16_t margin = 50;
};

inline TTextPen* NewTextPen(int16_t height, uint16_t style, TLogColor* colour) {
    TTextPen t(colour, nullptr);
    t.SetFont(4);
    t.SetHeight(height);
    t.SetStyle(style);
    t.trans = 1;
    return t.Copy();
}

inline TLabel* Measured(TGraphSpace* space, const std::string& text, TTextPen* pen) {
    auto* l = new TLabel(0, 0, text.c_str(), 1);
    l->SetTextPen(pen);
    l->CalcCorner(space);
    return l;
}

inline int16_t MeasuredWidth(TGraphSpace* space, const std::string& text, TTextPen* pen) {
    std::unique_ptr<TLabel> l(Measured(space, text, pen));
    return l->Width();
}

// The text cut, with "...", to at most width.
inline std::string Fitted(TGraphSpace* space, const std::string& text, TTextPen* pen,
                          int16_t width) {
    if (MeasuredWidth(space, text, pen) <= width) return text;
    size_t keep = text.size();
    while (keep > 0) {
        --keep;
        std::string cut = text.substr(0, keep) + "...";
        if (MeasuredWidth(space, cut, pen) <= width) return cut;
    }
    return "";
}

class Layout {
public:
    // reserve: the height kept free on the first page under the title, for
    // an object the host places there.
    Layout(const Table& table, TGraphSpace* space, PageSize page, std::string title,
           int16_t reserve = 0)
        : table_(table), space_(space), page_(page), title_(std::move(title)), reserve_(reserve),
          ink_(20, 30, 80), red_(200, 0, 0), band_(232, 236, 246) {
        titlePen_.reset(NewTextPen(24, tsBold, &ink_));
        footPen_.reset(NewTextPen(11, 0, &ink_));
        Fit();
        const int16_t body = int16_t(page_.height - 2 * page_.margin - kTop - kFoot);
        perPage_ = std::max<size_t>(1, size_t(body / line_) - 1);
        firstPage_ = std::max<size_t>(1, size_t((body - reserve_) / line_) - 1);
    }

    size_t Pages() const {
        if (table_.rows.size() <= firstPage_) return 1;
        return 1 + (table_.rows.size() - firstPage_ + perPage_ - 1) / perPage_;
    }
    // The space kept free on the first page, in page coordinates.
    RECT Reserved() const {
        const int16_t top = int16_t(page_.margin + kTop - 10);
        return RECT{page_.margin, top, int16_t(page_.width - page_.margin),
                    int16_t(top + reserve_ - 10)};
    }
    size_t RowsPerPage() const { return perPage_; }
    // A text at the foot of every page, left of the page number.
    void SetFootnote(std::string text) { footnote_ = std::move(text); }
    int16_t CellHeight() const { return cellHeight_; }

    // Page n (from 0) as a picture whose top edge is at y.
    TPicture* BuildPage(size_t n, int16_t y = 0) const {
        auto* page = new TPicture(1, 1, 16);
        const int16_t left = page_.margin, top = int16_t(y + page_.margin);
        const int16_t right = int16_t(page_.width - page_.margin);

        auto* band = new TRoundRect(left, top, right, int16_t(top + 60), 1);
        TPen bandPen(&ink_);
        TBrush bandBrush(&band_);
        band->SetPen(&bandPen);
        band->SetBrush(&bandBrush);
        page->Add(band);
        TLabel* title =
            Measured(space_, Fitted(space_, title_, titlePen_.get(), int16_t(right - left - 40)),
                     titlePen_.get());
        TPoint at(int16_t(left + 20), int16_t(top + 16));
        title->PositionAt(&at);
        page->Add(title);

        int16_t rowY = int16_t(top + kTop + (n == 0 ? reserve_ : 0));
        AddRow(page, table_.headings, nullptr, rowY, headPen_.get());
        rowY = int16_t(rowY + line_);
        auto* rule = new TLine(left, int16_t(rowY - 4), right, int16_t(rowY - 4), 1);
        TPen rulePen(&ink_);
        rulePen.width = 2;
        rule->SetPen(&rulePen);
        page->Add(rule);

        const size_t first = n == 0 ? 0 : firstPage_ + (n - 1) * perPage_;
        const size_t last = std::min(table_.rows.size(), n == 0 ? firstPage_ : first + perPage_);
        for (size_t r = first; r < last; ++r) {
            std::vector<std::string> texts;
            std::vector<bool> red;
            for (const Cell& c : table_.rows[r]) {
                texts.push_back(c.text);
                red.push_back(c.red);
            }
            AddRow(page, texts, &red, rowY, cellPen_.get());
            rowY = int16_t(rowY + line_);
        }

        char foot[64];
        std::snprintf(foot, sizeof foot, "Page %d of %d", int(n + 1), int(Pages()));
        TLabel* number = Measured(space_, foot, footPen_.get());
        TPoint footAt(int16_t(right - number->Width()),
                      int16_t(y + page_.height - page_.margin - kFoot + 10));
        number->PositionAt(&footAt);
        page->Add(number);
        if (!footnote_.empty()) {
            TLabel* note = Measured(space_, footnote_, footPen_.get());
            TPoint noteAt(left, footAt.y);
            note->PositionAt(&noteAt);
            page->Add(note);
        }
        return page;
    }

private:
    static constexpr int16_t kTop = 80;  // title band and the space under it
    static constexpr int16_t kFoot = 40; // the page number's strip
    static constexpr int16_t kGap = 16;  // between columns

    // Column widths at the largest type (13, 11, 9 or 8) that lets the table
    // fit the page; at the smallest, each column gets its share and longer
    // texts are cut.
    void Fit() {
        const int16_t usable = int16_t(page_.width - 2 * page_.margin);
        const size_t cols = table_.headings.size();
        for (int16_t height : {int16_t(13), int16_t(11), int16_t(9), int16_t(8)}) {
            cellHeight_ = height;
            headPen_.reset(NewTextPen(int16_t(height + 1), tsBold, &ink_));
            cellPen_.reset(NewTextPen(height, 0, &ink_));
            redPen_.reset(NewTextPen(height, 0, &red_));
            widths_.assign(cols, 0);
            for (size_t c = 0; c < cols; ++c) {
                widths_[c] = MeasuredWidth(space_, table_.headings[c], headPen_.get());
                for (const auto& row : table_.rows)
                    if (c < row.size())
                        widths_[c] = std::max(widths_[c],
                                              MeasuredWidth(space_, row[c].text, cellPen_.get()));
            }
            if (Total() <= usable) break;
        }
        line_ = int16_t(cellHeight_ * 17 / 10);
        int32_t total = Total();
        if (total > usable) {
            const int32_t room = usable - kGap * int32_t(cols > 0 ? cols - 1 : 0);
            int32_t sum = 0;
            for (int16_t w : widths_)
                sum += w;
            for (int16_t& w : widths_)
                w = int16_t(std::max<int32_t>(20, int32_t(w) * room / std::max<int32_t>(1, sum)));
            // The narrow columns kept their least width: the widest gives it.
            auto widest = std::max_element(widths_.begin(), widths_.end());
            if (widest != widths_.end() && Total() > usable)
                *widest = int16_t(std::max<int32_t>(20, *widest - (Total() - usable)));
            cut_ = true;
        }
    }

    int32_t Total() const {
        int32_t total = 0;
        for (int16_t w : widths_)
            total += w + kGap;
        return total - (widths_.empty() ? 0 : kGap);
    }

    void AddRow(TPicture* page, const std::vector<std::string>& texts, const std::vector<bool>* red,
                int16_t y, TTextPen* pen) const {
        int16_t x = page_.margin;
        for (size_t c = 0; c < widths_.size(); ++c) {
            TTextPen* use = red && c < red->size() && (*red)[c] ? redPen_.get() : pen;
            std::string text = c < texts.size() ? texts[c] : "";
            if (cut_) text = Fitted(space_, text, use, widths_[c]);
            TLabel* l = Measured(space_, text, use);
            const bool right = c < table_.numeric.size() && table_.numeric[c];
            TPoint to(right ? int16_t(x + widths_[c] - l->Width()) : x, y);
            l->PositionAt(&to);
            page->Add(l);
            x = int16_t(x + widths_[c] + kGap);
        }
    }

    const Table& table_;
    TGraphSpace* space_;
    PageSize page_;
    std::string title_, footnote_;
    int16_t reserve_;
    size_t firstPage_ = 1;
    mutable TColor ink_, red_, band_;
    std::unique_ptr<TTextPen> titlePen_, headPen_, cellPen_, redPen_, footPen_;
    std::vector<int16_t> widths_;
    int16_t cellHeight_ = 13;
    int16_t line_ = 22;
    size_t perPage_ = 1;
    bool cut_ = false;
};

} // namespace demoreport
