#pragma once

#include <QDialog>

#include <functional>

#include "platform/Desktop.h"

class Dialogs;
class QLabel;
class SystemInfo;
class TmyLabel3d;
struct Services;

// The About window: the program's name, version and date, the authors' addresses as links, and
// "Pošli informace", which hands a feedback mail with a report on the computer to the user's
// mail program. Made once at start; FormCreate fills in the version and the date then.
class TAutor : public QDialog {
    Q_OBJECT

  public:
    // Opens its links on the services' desktop and reports on their system.
    TAutor(QWidget* parent, const Services& services);
    ~TAutor() override;

    // Controls, by their design names.
    QLabel* Image1;
    TmyLabel3d* myLabel3d1;
    TmyLabel3d* myLabel3d2;
    QLabel* Label1;
    QLabel* Label8;
    QLabel* Label2;
    QLabel* Label5;
    TmyLabel3d* myLabel3d3;
    QLabel* Label3;
    TmyLabel3d* myLabel3d4;
    TmyLabel3d* myLabel3d6;
    TmyLabel3d* myLabel3d7;

    void myLabel3d3Click(TmyLabel3d* sender);
    void myLabel3d4Click(TmyLabel3d* sender);
    void myLabel3d6Click();
    void myLabel3d7Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void CreateLinks();
    void LoadPicture();
    void FormCreate();
    Desktop::Failed WhileOpen(std::function<void()> report);

    Dialogs& dialogs_;
    Desktop& desktop_;
    const SystemInfo& system_;
};
