#pragma once

#include "trianglepiece.h"

#include <QObject>

#include <vector>

class TestTrianglePiece : public QObject {
    Q_OBJECT

private slots:
    void init();
    void flip_vertical();
    void flip_horizontal();
    void flip_combined();
    void flip_combined_simultaneous();
    void rotate_clockwise();
    void rotate_counterclockwise();
    void rotate_twist_1();
    void rotate_twist_2();
    void generate_set_1();
    void generate_set_2();
    void opequal();
    void opnoteq();

private:
    std::vector<tazu::TrianglePiece> m_set;
};
