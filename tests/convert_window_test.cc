// SPDX-License-Identifier: GPL-3.0-or-later
// The base converter through the real window: type, click, read the boxes back.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/gui_support.h"
#include "window/controls.h"

namespace quorbit::testing {
namespace {

class ConvertWindowTest : public WindowTest {
 protected:
  QString Text(std::string_view box) { return W<QLineEdit>(box)->text(); }
};

TEST_F(ConvertWindowTest, DecimalToBinaryFillsBothBoxesAndKeepsTheDecimal) {
  const struct {
    const char* name;
    QString decimal, binary, reversed;
  } rows[] = {
      {"thirteen", "13", "1 1 0 1", "1 0 1 1 "},
      {"full-width digits", QStringLiteral("１３"), "1 1 0 1", "1 0 1 1 "},
      {"above eight bits", "256", "1 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 1 "},
      {"odd negative", "-5", "-1", "-1 "},
      {"wraps to the lowest integer", "2147483648", "0", "0 "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Enter(ctl::编辑框_二进制, "garbage");
    Enter(ctl::编辑框_十进制, row.decimal);
    Click(ctl::按钮_十转二);
    EXPECT_EQ(Text(ctl::编辑框_二进制), row.binary);
    EXPECT_EQ(Text(ctl::编辑框_倒序二进制), row.reversed);
    EXPECT_EQ(Text(ctl::编辑框_十进制), row.decimal);
  }
  EXPECT_TRUE(W(ctl::编辑框_倒序二进制)->isHidden());
}

TEST_F(ConvertWindowTest, BinaryToDecimalWritesOnlyTheDecimal) {
  const struct {
    const char* name;
    QString binary, decimal;
  } rows[] = {
      {"spaced digits", "1 1 0 1", "13"},
      {"a two counts twice its place", "12", "4"},
      {"a Chinese character takes two places", QStringLiteral("1中"), "4"},
      {"empty", "", "0"},
      {"thirty-two ones wrap", QString(32, u'1'), "-1"},
      {"longer than Qt's default limit of a box", QString(40000, u' ') + u'1', "1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Enter(ctl::编辑框_十进制, "99");
    W<QLineEdit>(ctl::编辑框_二进制)->setText(row.binary);
    Click(ctl::按钮_二转十);
    EXPECT_EQ(Text(ctl::编辑框_十进制), row.decimal);
    EXPECT_EQ(Text(ctl::编辑框_二进制), row.binary);
  }
}

// The boxes read any number a user may mean, far past Qt's default cut at 32 767 characters.
// What GBK cannot hold, or a text too long to lay out at typing speed, is refused whole and
// the user told why.
TEST_F(ConvertWindowTest, BoxesTakeLongNumbersButNothingTheyCannotHold) {
  auto* decimal = W<QLineEdit>(ctl::编辑框_十进制);
  decimal->setFocus();
  QGuiApplication::clipboard()->setText(QString(40000, u' ') + u'5');
  QTest::keyClick(decimal, Qt::Key_V, Qt::ControlModifier);
  Click(ctl::按钮_十转二);
  EXPECT_EQ(Text(ctl::编辑框_二进制), "1 0 1");

  const QString kNotGbk = QStringLiteral("提示|文本中有 GBK 编码不能保存的字符“😀”，没有输入。");
  const QString kTooLong =
      QStringLiteral("提示|文本中有一行太长（一行最多 131072 个字符），没有输入。");
  const struct {
    std::string_view box;
    QString pasted;
    QString message;
  } rows[] = {
      {ctl::编辑框_十进制, QStringLiteral("1😀"), kNotGbk},
      {ctl::编辑框_二进制, QStringLiteral("1😀"), kNotGbk},
      {ctl::编辑框_地址, QStringLiteral("1😀"), kNotGbk},
      {ctl::编辑框_列, QStringLiteral("1😀"), kNotGbk},
      {ctl::编辑框_十进制, QString(131073, u'1'), kTooLong},
      {ctl::编辑框_二进制, QString(2'000'000, u'1'), kTooLong},
      // A one-line box draws line breaks as part of its one line: the whole text counts.
      {ctl::编辑框_十进制, (u'\n' + QString(100'000, u'7')).repeated(20), kTooLong},
      {ctl::编辑框_列, (u'\n' + QString(100'000, u'7')).repeated(2), kTooLong},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.box);
    auto* box = W<QLineEdit>(row.box);
    box->clear();
    box->setFocus();
    QGuiApplication::clipboard()->setText(row.pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(TakeMessages(), QStringList{row.message});
    // Full-width digits and the euro sign are GBK; the longest text goes in.
    box->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("１€"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("１€"));
  }
  decimal->clear();
  QGuiApplication::clipboard()->setText(QString(131072, u'1'));
  QTest::keyClick(decimal, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(decimal->text().size(), 131072);
  // Pastes each short enough, together too long: the one that passes the limit is refused.
  auto* binary = W<QLineEdit>(ctl::编辑框_二进制);
  binary->clear();
  binary->setFocus();
  const QString piece = u'\n' + QString(100'000, u'1') + u'\n';
  QGuiApplication::clipboard()->setText(piece);
  QTest::keyClick(binary, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(binary, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(binary->text(), piece);
  EXPECT_EQ(TakeMessages(), QStringList{kTooLong});
}

TEST_F(ConvertWindowTest, RoundTripThroughTheWindow) {
  for (const char* value : {"0", "1", "255", "65535", "2147483647"}) {
    Enter(ctl::编辑框_十进制, value);
    Click(ctl::按钮_十转二);
    Enter(ctl::编辑框_十进制, "");
    Click(ctl::按钮_二转十);
    EXPECT_EQ(Text(ctl::编辑框_十进制), QString::fromLatin1(value));
  }
}

}  // namespace
}  // namespace quorbit::testing
