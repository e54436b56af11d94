/*
 * Holds the gate's wording in seven languages and picks a set by language code. English stands
 * apart from the table because it is the answer when the search finds nothing. The sets are
 * constants that last the whole run, so callers may keep the reference or the views inside it.
 */
#include "game/agegate/age_texts.hpp"

#include <array>
#include <utility>

namespace px {
namespace {
// The prompt asks for a grown-up's setting; it never tells a child it may not play.
constexpr age_gate_texts english{
    "Before your kids begin playing, we require an adult to configure the appropriate setting. "
    "Please select your birth year to confirm your status as an adult.",
    "Confirm",
    "Privacy policy",
    "Year",
    "OK",
    "Cancel"};

// Each set lists its texts in the order prompt, confirm, privacy, title, ok, cancel; all six are
// string_view, so two in the wrong order would still compile. The count 6 must follow the rows: an
// extra row will not compile, and a larger count leaves blank entries.
constexpr std::array<std::pair<std::string_view, age_gate_texts>, 6> others{{
    {"de",
     {"Bevor Ihre Kinder anfangen zu spielen, benötigen wir einen Erwachsenen, um die "
      "entsprechenden Einstellungen vorzunehmen. Bitte wählen Sie Ihr Geburtsjahr aus, um Ihren "
      "Status als Erwachsener zu bestätigen.",
      "Bestätigen", "Datenschutzerklärung", "Jahr", "OK", "Abbrechen"}},
    {"es",
     {"Antes de que sus hijos comiencen a jugar, necesitamos que un adulto configure la "
      "configuración apropiada. Por favor, seleccione su año de nacimiento para confirmar su "
      "estatus de adulto.",
      "Confirmar", "Políticas de privacidad", "Año", "OK", "Cancelar"}},
    {"fr",
     {"Avant que vos enfants commencent à jouer, nous avons besoin qu'un adulte configure les "
      "paramètres appropriés. Veuillez sélectionner votre année de naissance pour confirmer votre "
      "statut d'adulte.",
      "Confirmer", "Politique de confidentialité", "Année", "D'accord", "Annuler"}},
    {"it",
     {"Prima che i tuoi figli inizino a giocare, richiediamo che un adulto configuri "
      "l'impostazione appropriata. Seleziona il tuo anno di nascita per confermare il tuo status "
      "di adulto.",
      "Conferma", "Informativa privacy", "Anno", "OK", "Annulla"}},
    {"pl",
     {"Zanim Twoje dzieci zaczną grać, wymagamy, aby dorosły skonfigurował odpowiednie "
      "ustawienia. Proszę wybrać rok urodzenia, aby potwierdzić swój status dorosłego.",
      "Potwierdź", "Polityka prywatności", "Rok", "OK", "Anuluj"}},
    {"pt",
     {"Antes de seus filhos começarem a jogar, precisamos que um adulto configure a configuração "
      "apropriada. Por favor, selecione seu ano de nascimento para confirmar seu status de "
      "adulto.",
      "Confirmar", "Política de privacidade", "Ano", "OK", "Cancelar"}},
}};
}  // namespace

const age_gate_texts& age_texts_for(std::string_view language) {
  // The whole code must match, case included: "de" finds German, while "DE" or "de-AT" falls
  // through to English.
  for (const auto& [code, texts] : others)
    if (code == language) return texts;
  return english;
}

}  // namespace px
