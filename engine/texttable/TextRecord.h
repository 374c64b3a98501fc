#pragma once

#include <QString>
#include <array>
#include <vector>

// One row of the text table: column 0 is the German key, 1…10 the languages,
// 11…29 unused but kept as read. A null or empty QString is an absent text.
struct TextRecord {
    static constexpr int kColumns = 30;
    std::array<QString, kColumns> columns;
};

using TextRecords = std::vector<TextRecord>;
