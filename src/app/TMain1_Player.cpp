// What of the player reaches the play list window: Play on an empty list and Open ask it for
// files, a recovery asks it to check the list.
#include <QToolButton>

#include "app/PlayerPanel.h"
#include "app/TMain1.h"
#include "platform/Dialogs.h"
#include "platform/WindowSight.h"
#include "player/Player.h"
#include "playlist/TForm2.h"
#include "playlist/TrackList.h"

void TMain1::CreatePlayerPanel() {
    playerView_ = new PlayerPanel(this, player_, services_.dialogs, services_.mixer);
    playerView_->setGeometry(8, 272, 345, 97);
    Panel3 = playerView_;
    connect(playerView_->SpeedButton3, &QToolButton::clicked, this,
            Handler(&TMain1::SpeedButton3Click));
    sight_ = new WindowSight(*this);
    connect(sight_, &WindowSight::SeenChanged, playerView_, &PlayerPanel::SetWindowSeen);
}

void TMain1::ConnectPlayer() {
    connect(playerView_->Play, &QToolButton::clicked, this, Handler(&TMain1::PlayClick));
    connect(playerView_->Open, &QToolButton::clicked, this, Handler(&TMain1::OpenClick));
    connect(&player_, &Player::ListRenumbered, playlist_.get(), &TForm2::ShowTrackCount);
    connect(&player_, &Player::Failed, this,
            [this](const QString& text) { ReportError(services_.dialogs, text); });
    player_.SetListCheck([this] { playlist_->RemoveBadFiles(); });
}

void TMain1::PlayClick() {
    player_.Play();
    if (tracks_.Count() == 0 && !player_.TrackLoaded()) {
        playlist_->OpenFilesIntoList();
    }
}

void TMain1::OpenClick() {
    playlist_->OpenFilesIntoList();
    tracks_.RenumberList();
    playlist_->ShowTrackCount();
}
