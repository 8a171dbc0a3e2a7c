#pragma once

#include <QString>

// Who the program comes from, as the About window names them.
namespace Author {

inline const QString kWebAddress = QStringLiteral("https://somnivo.example/");
inline const QString kMailAddress = QStringLiteral("autori@somnivo.example");
// Named when no mail program can be started, for sending the report by hand.
inline const QString kSecondMailAddress = QStringLiteral("somnivo@posta.example");
inline const QString kOffer = QStringLiteral(
    "Tento program nabízejí autoři programu Somnivo zdarma všem, kdo o něj projeví zájem.");

}  // namespace Author
