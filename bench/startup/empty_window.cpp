// The floor the reader's start-up is measured against: a Qt Widgets program
// that shows one empty window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(702, 574);
    window.show();
    return app.exec();
}
