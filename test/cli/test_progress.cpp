// The progress line that the command redraws on a terminal: fitted to the terminal's width, so
// that no redraw wraps, and the width read from the terminal or the environment.

#include "progress.h"

#include <QTest>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace tazu;
using namespace tazu::cli;

Q_DECLARE_METATYPE(Progress)

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void line_fits_the_terminal_data();
    void line_fits_the_terminal();
    void columns_from_the_environment();
};

void TestProgress::line_fits_the_terminal_data()
{
    using namespace std::chrono_literals;
    QTest::addColumn<Progress>("progress");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("percent");
    QTest::newRow("under way") << Progress { 1234, 99, 2s, 0.45 } << false << "45.0%";
    QTest::newRow("at the start") << Progress { 0, 0, 0s, 0.0 } << false << "0.0%";
    QTest::newRow("done, the most solutions")
        << Progress { UINT64_MAX, 1, 3700s, 1.0 } << true << "100.0%";
}

// Every width gets a line at most one character narrower (a terminal that wraps at its last
// column never wraps it), the whole line where there is room for it, and the percentage while
// there is room for that.
void TestProgress::line_fits_the_terminal()
{
    QFETCH(Progress, progress);
    QFETCH(bool, done);
    QFETCH(QString, percent);
    const std::string whole = ProgressBar::line(progress, done);
    QVERIFY(whole.size() > 40);
    QCOMPARE(whole.front(), '[');
    for (std::size_t columns = 1; columns <= whole.size() + 5; ++columns) {
        const std::string line = ProgressBar::line(progress, done, columns);
        const QByteArray where
            = QByteArray::number(qulonglong(columns)) + " columns: " + line.c_str();
        QVERIFY2(line.size() < columns, where);
        if (columns > whole.size())
            QCOMPARE(line, whole);
        if (columns > 6)
            QVERIFY2(line.find(percent.toStdString()) != std::string::npos, where);
    }
}

// Off a terminal (here a file), the width comes from COLUMNS where it is a width, else it is 80.
void TestProgress::columns_from_the_environment()
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    QVERIFY(file);
    const struct {
        const char* value;
        std::size_t columns;
    } cases[] = { { "33", 33 }, { "200", 200 }, { "0", 80 }, { "-5", 80 }, { "40x", 80 },
        { "", 80 }, { nullptr, 80 } };
    for (const auto& [value, columns] : cases) {
        if (value)
            QVERIFY(::setenv("COLUMNS", value, 1) == 0);
        else
            QVERIFY(::unsetenv("COLUMNS") == 0);
        QCOMPARE(terminal_columns(file.get()), columns);
    }
}

QTEST_APPLESS_MAIN(TestProgress)
#include "test_progress.moc"
