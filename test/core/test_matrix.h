#pragma once

#include <QObject>

class TestMatrix : public QObject {
    Q_OBJECT

private slots:
    void swap();
    void width();
    void height();
    void at();
    void opequal();
    void opnoteq();
};
