#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "board/layout_geometry.h"
#include "tools/screens/layout_derive.h"

namespace kaq::board {
namespace {

// The committed tables are exactly what kaq-screens --derive writes from the arrangement rules:
// a change to the rules, or a hand edit of the tables, shows here until the two agree again.
TEST(LayoutTables, AreWhatTheDeriverWrites) {
    std::vector<LayoutSpec> layouts;
    for (const QString& name : LayoutNames()) layouts.push_back(DeriveLayout(name));
    const QStringList derived = LayoutTablesSource(layouts).split('\n');

    QFile file(QStringLiteral(KAQ_LAYOUT_TABLES));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << KAQ_LAYOUT_TABLES;
    const QStringList committed = QString::fromUtf8(file.readAll()).split('\n');

    const qsizetype common = std::min(derived.size(), committed.size());
    for (qsizetype i = 0; i < common; ++i)
        ASSERT_EQ(committed[i].toStdString(), derived[i].toStdString()) << "layout_tables.cpp line " << i + 1;
    EXPECT_EQ(committed.size(), derived.size());
}

}  // namespace
}  // namespace kaq::board
