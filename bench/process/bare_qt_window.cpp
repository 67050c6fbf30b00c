// The baseline of the start-up and memory measurements: the least a Qt Widgets program does to
// show a window. It opens one empty window of Quelbo's minimum size; first_frame_watch.cpp,
// compiled in, times its first frame and ends it.
//
// With --text it shows two short Chinese labels as well, one regular and one bold, in the
// window's font: not a baseline, but how much of a start-up is the loading of the CJK fonts
// and their glyphs that any window with Chinese text pays.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setMinimumSize(800, 600);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* column = new QVBoxLayout(&window);
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(13);
        auto* regular = new QLabel(QStringLiteral("处理器 Intel Core i7-13700K"));
        regular->setFont(font);
        font.setBold(true);
        auto* bold = new QLabel(QStringLiteral("主板 ASUS TUF GAMING Z790-PLUS"));
        bold->setFont(font);
        column->addWidget(regular);
        column->addWidget(bold);
    }
    window.show();
    return QApplication::exec();
}
