// Entry point of the program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    // The QApplication must exist before any widget is made, so it comes first.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvero"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Talvero"));
    window.resize(1024, 768);
    window.show();
    // exec() runs the event loop until the application quits, and its return code becomes the
    // process's exit status.
    return app.exec();
}
