#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor::ui {

// A directory's names kept in blocks of UTF-16 text with their places beside them: some 30 bytes
// a name, where a list of QStrings takes over 70, so that a directory of a million files fits.
// Names come in reading order; sort() then orders them for the list that shows them.
class NameList {
  public:
    qsizetype size() const { return qsizetype(starts_.size()); }
    bool isEmpty() const { return starts_.empty(); }
    void append(QStringView name);
    // By name, letter case ignored, in the locale's order; names equal so by their code units.
    void sort();
    // The i-th name in sorted order (in reading order before sort()).
    QStringView at(qsizetype i) const { return stored(order_.empty() ? quint32(i) : order_[i]); }
    QString text(qsizetype i) const { return at(i).toString(); }

  private:
    static constexpr std::size_t kBlock = 1 << 15;  // characters; a name never crosses a block
    static constexpr std::size_t kMaxBlocks = (std::size_t{1} << 32) / kBlock;

    QStringView stored(quint32 k) const {
        const std::uint32_t start = starts_[k];
        return {blocks_[start / kBlock].get() + start % kBlock, qsizetype(lengths_[k])};
    }

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = kBlock;          // of the last block
    std::vector<std::uint32_t> starts_;  // in characters from the first block's start
    std::vector<std::uint16_t> lengths_;
    std::vector<quint32> order_;
};

}  // namespace vantor::ui
