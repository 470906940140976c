#pragma once

#include <QObject>

namespace tazu {
class SquareGridBoard;
}

class TestSquareGridBoard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void vertex_neighbors();
    void edge_neighbors();
    void has_index_data();
    void has_index();

private:
    tazu::SquareGridBoard* m_board = nullptr;
};
