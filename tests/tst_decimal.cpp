// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Decimal text: how the window writes numbers and reads them back.

#include "TestEnvironment.h"

#include "platform/SysUtils.h"

#include <QtTest>

#include <climits>

// Checks on sample values that IntToStr and StrToInt undo each other, and that StrToInt throws
// EConvertError on malformed or out-of-range text; Qt Test runs each test once per row of its
// _data function.
class DecimalTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("wallet") << 5000 << "5000";
        QTest::newRow("negative has no space") << -5000 << "-5000";
        QTest::newRow("no separators") << 1234567 << "1234567";
        QTest::newRow("top of range") << INT_MAX << "2147483647";
        // The magnitude 2147483648 is INT_MAX + 1, so reading the digits as a positive int before
        // negating would overflow.
        QTest::newRow("bottom of range") << INT_MIN << "-2147483648";
    }
    void roundTrip()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        // Both directions are held to the fixed text, so matching errors in the two cannot cancel
        // out.
        QCOMPARE(QString::fromStdString(IntToStr(value)), text);
        QCOMPARE(StrToInt(text.toStdString()), value);
    }

    void rejectsWhatIsNotDecimalText_data()
    {
        QTest::addColumn<QString>("text");
        // The last three are well-formed but too large: one past INT_MAX, one below INT_MIN, and
        // one that overflows even a signed 64-bit integer.
        for (const char* text : {"", "-", "Label8", "12a", " 5", "5 ", "1 000", "2147483648", "-2147483649",
                                  "99999999999999999999"})
            QTest::newRow(text) << text;
    }
    void rejectsWhatIsNotDecimalText()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text.toStdString()));
    }
};

// Needs no display, as only a QCoreApplication is created.
QTEST_GUILESS_MAIN(DecimalTest)
#include "tst_decimal.moc"
