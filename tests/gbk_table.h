// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every one- and two-byte GBK code through the program's converter, both ways, as text: one
// line per lead byte ("00" for the single bytes), one word per code. A word is the code's
// Unicode text in UTF-16 hex units ("4E02", "FFFD" where the code means nothing), followed by
// ">" and the bytes that text encodes to where they are not the code itself. The Linux build
// writes cli/gbk_table.txt; every build's converter must give the same table.

#include <QByteArray>
#include <QString>
#include <string>

#include "window/platform.h"

namespace quorbit::testing {

inline std::string GbkTable() {
  window::GbkCodec codec;
  std::string table;
  const auto hex = [](unsigned value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0').toStdString();
  };
  const auto word = [&](const QByteArray& code) {
    const QString text = codec.Decode(std::string_view(code.constData(), code.size()));
    std::string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
      out += (i == 0 ? "" : "+") + hex(text[i].unicode(), 4);
    }
    if (text.isEmpty()) out = "-";
    const QByteArray back = codec.Encode(text);
    if (back != code) {
      out += '>';
      for (const char byte : back) out += hex(static_cast<unsigned char>(byte), 2);
    }
    return out;
  };
  table += "00";
  for (unsigned single = 0; single <= 0xFF; ++single) {
    table += ' ' + word(QByteArray(1, static_cast<char>(single)));
  }
  table += '\n';
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    table += hex(lead, 2);
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
      table += ' ' + word(QByteArray(code, 2));
    }
    table += '\n';
  }
  return table;
}

}  // namespace quorbit::testing
