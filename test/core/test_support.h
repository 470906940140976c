#pragma once

// Helpers for our own test programs (not the three suite programs, whose reports are fixed).

#include "index.h"

#include <QTest>

#include <cstring>
#include <exception>
#include <string>

namespace tazu {

inline std::string to_std_string(const IndexSet& cells)
{
    std::string text = "{";
    for (const Index& cell : cells)
        text += (text.size() > 1 ? " " : "") + to_string(cell);
    return text + "}";
}

// Found by QCOMPARE through argument-dependent lookup, so failures print the cells.
inline char* toString(const Index& cell) { return qstrdup(to_string(cell).c_str()); }
inline char* toString(const IndexSet& cells) { return qstrdup(to_std_string(cells).c_str()); }
inline char* toString(const CellSet& cells)
{
    std::string text = "{";
    for (const Index& cell : cells)
        text += (text.size() > 1 ? " " : "") + to_string(cell);
    return qstrdup((text + "}").c_str());
}

} // namespace tazu

namespace tazu::test {

/// The message of the Exception that call throws; fails the test (through QtTest) and returns an
/// empty string when it throws nothing or something else. Works alike with Qt 5 and Qt 6.
template <typename Exception, typename Call> std::string thrown_message(Call&& call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    } catch (const std::exception& other) {
        QTest::qFail(
            ("threw another exception: " + std::string(other.what())).c_str(), __FILE__, __LINE__);
        return {};
    }
    QTest::qFail("threw nothing", __FILE__, __LINE__);
    return {};
}

} // namespace tazu::test

/// Checks that expression throws Exception with a message containing text.
#define TAZU_EXPECT_THROW(expression, Exception, text)                                             \
    do {                                                                                           \
        const std::string tazu_message                                                             \
            = tazu::test::thrown_message<Exception>([&] { (void)(expression); });                  \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
        QVERIFY2(tazu_message.find(text) != std::string::npos, tazu_message.c_str());              \
    } while (false)
