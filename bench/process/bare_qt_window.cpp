// The baseline of the start-up and memory measurements: the least a Qt Widgets program does to
// show a window. It opens one empty window of Quelbo's minimum size; first_frame_watch.cpp,
// compiled in, times its first frame and ends it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setMinimumSize(800, 600);
    window.show();
    return QApplication::exec();
}
