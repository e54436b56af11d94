#include "game/lang/loc_table.hpp"

#include "runtime/entity/log.hpp"

namespace px {

namespace {

using texts = std::array<std::string_view, loc_key_count>;

// One row per language, in the order of loc_languages; columns in the order of loc_keys:
// privacy_policy, terms_of_use, language, no_internet, retry, play_in_english,
// download_another, sound, music, other_games, settings, ok.
constexpr std::array<texts, loc_language_count> table = {{
    // ru
    {"Политика конфиденциальности", "Условия использования", "Язык", "Нет подключения к интернету",
     "Повторить", "Играть на английском", "Скачать другой язык", "Звук", "Музыка", "Другие игры",
     "Настройки", "ОК"},
    // en
    {"Privacy policy", "Terms of use", "Language", "No internet connection", "Retry",
     "Play in English", "Download another language", "Sound", "Music", "Other games", "Settings",
     "OK"},
    // ar
    {"سياسة الخصوصية", "شروط الاستخدام", "اللغة", "لا يوجد اتصال بالإنترنت", "إعادة المحاولة",
     "العب بالإنجليزية", "تنزيل لغة أخرى", "الصوت", "الموسيقى", "ألعاب أخرى", "الإعدادات", "موافق"},
    // de
    {"Datenschutzerklärung", "Nutzungsbedingungen", "Sprache", "Keine Internetverbindung",
     "Erneut versuchen", "Auf Englisch spielen", "Andere Sprache herunterladen", "Ton", "Musik",
     "Weitere Spiele", "Einstellungen", "OK"},
    // es
    {"Política de privacidad", "Condiciones de uso", "Idioma", "Sin conexión a internet",
     "Reintentar", "Jugar en inglés", "Descargar otro idioma", "Sonido", "Música", "Otros juegos",
     "Ajustes", "Aceptar"},
    // fa (the plural of "game" keeps its zero-width non-joiner)
    {"سیاست حفظ حریم خصوصی", "شرایط استفاده", "زبان", "اتصال به اینترنت برقرار نیست", "تلاش دوباره",
     "بازی به انگلیسی", "دانلود زبان دیگر", "صدا", "موسیقی", "بازی\u200cهای دیگر", "تنظیمات",
     "تأیید"},
    // fr
    {"Politique de confidentialité", "Conditions d’utilisation", "Langue",
     "Pas de connexion Internet", "Réessayer", "Jouer en anglais", "Télécharger une autre langue",
     "Son", "Musique", "Autres jeux", "Paramètres", "OK"},
    // he
    {"מדיניות פרטיות", "תנאי שימוש", "שפה", "אין חיבור לאינטרנט", "נסו שוב", "לשחק באנגלית",
     "הורדת שפה אחרת", "צליל", "מוזיקה", "משחקים נוספים", "הגדרות", "אישור"},
    // hi
    {"गोपनीयता नीति", "उपयोग की शर्तें", "भाषा", "इंटरनेट कनेक्शन नहीं है", "फिर से कोशिश करें", "अंग्रेज़ी में खेलें",
     "दूसरी भाषा डाउनलोड करें", "ध्वनि", "संगीत", "दूसरे खेल", "सेटिंग्स", "ठीक है"},
    // id
    {"Kebijakan privasi", "Ketentuan penggunaan", "Bahasa", "Tidak ada koneksi internet",
     "Coba lagi", "Main dalam bahasa Inggris", "Unduh bahasa lain", "Suara", "Musik",
     "Game lainnya", "Pengaturan", "OK"},
    // it
    {"Informativa sulla privacy", "Termini di utilizzo", "Lingua", "Nessuna connessione a Internet",
     "Riprova", "Gioca in inglese", "Scarica un’altra lingua", "Suono", "Musica", "Altri giochi",
     "Impostazioni", "OK"},
    // ja
    {"プライバシーポリシー", "利用規約", "言語", "インターネットに接続されていません", "再試行",
     "英語で遊ぶ", "ほかの言語をダウンロード", "サウンド", "音楽", "ほかのゲーム", "設定", "OK"},
    // ko
    {"개인정보 처리방침", "이용약관", "언어", "인터넷에 연결되어 있지 않습니다", "다시 시도",
     "영어로 플레이", "다른 언어 다운로드", "소리", "음악", "다른 게임", "설정", "확인"},
    // nl
    {"Privacybeleid", "Gebruiksvoorwaarden", "Taal", "Geen internetverbinding", "Opnieuw proberen",
     "Spelen in het Engels", "Andere taal downloaden", "Geluid", "Muziek", "Andere spellen",
     "Instellingen", "OK"},
    // pl
    {"Polityka prywatności", "Warunki korzystania", "Język", "Brak połączenia z internetem",
     "Spróbuj ponownie", "Graj po angielsku", "Pobierz inny język", "Dźwięk", "Muzyka", "Inne gry",
     "Ustawienia", "OK"},
    // pt
    {"Política de privacidade", "Termos de uso", "Idioma", "Sem conexão com a internet",
     "Tentar novamente", "Jogar em inglês", "Baixar outro idioma", "Som", "Música", "Outros jogos",
     "Configurações", "OK"},
    // ro (comma-below ș and ț, as Romanian writes them)
    {"Politica de confidențialitate", "Termeni de utilizare", "Limbă",
     "Nicio conexiune la internet", "Reîncearcă", "Joacă în engleză", "Descarcă altă limbă",
     "Sunet", "Muzică", "Alte jocuri", "Setări", "OK"},
    // th
    {"นโยบายความเป็นส่วนตัว", "ข้อกำหนดการใช้งาน", "ภาษา", "ไม่มีการเชื่อมต่ออินเทอร์เน็ต", "ลองอีกครั้ง",
     "เล่นเป็นภาษาอังกฤษ", "ดาวน์โหลดภาษาอื่น", "เสียง", "เพลง", "เกมอื่นๆ", "การตั้งค่า", "ตกลง"},
    // tr
    {"Gizlilik politikası", "Kullanım koşulları", "Dil", "İnternet bağlantısı yok", "Tekrar dene",
     "İngilizce oyna", "Başka bir dil indir", "Ses", "Müzik", "Diğer oyunlar", "Ayarlar", "Tamam"},
    // uk
    {"Політика конфіденційності", "Умови використання", "Мова", "Немає з’єднання з інтернетом",
     "Повторити", "Грати англійською", "Завантажити іншу мову", "Звук", "Музика", "Інші ігри",
     "Налаштування", "Гаразд"},
    // vi
    {"Chính sách bảo mật", "Điều khoản sử dụng", "Ngôn ngữ", "Không có kết nối Internet", "Thử lại",
     "Chơi bằng tiếng Anh", "Tải ngôn ngữ khác", "Âm thanh", "Âm nhạc", "Trò chơi khác", "Cài đặt",
     "OK"},
    // zh
    {"隐私政策", "使用条款", "语言", "没有网络连接", "重试", "用英语玩", "下载其他语言", "声音",
     "音乐", "其他游戏", "设置", "确定"},
}};

std::size_t language_row(std::string_view code) {
  for (std::size_t i = 0; i < loc_languages.size(); ++i)
    if (loc_languages[i] == code) return i;
  return 1;  // English
}

}  // namespace

const std::array<std::string_view, loc_key_count>& loc_texts(std::string_view code) {
  return table[language_row(code)];
}

std::string_view loc_language(std::string_view code) {
  return loc_languages[language_row(code)];
}

void ums_scr_loc_text(localisation& loc, std::string_view current_mod) {
  loc.loc_key.assign(loc_keys.begin(), loc_keys.end());
  ums_scr_change_loc(loc, current_mod);
}

void ums_scr_change_loc(localisation& loc, std::string_view current_mod) {
  const texts& row = loc_texts(current_mod);
  loc.loc_val.assign(row.begin(), row.end());
}

std::string ums_get_loc_text(const localisation& loc, std::string_view key,
                             std::string_view value) {
  for (std::size_t i = 0; i < loc.loc_key.size() && i < loc.loc_val.size(); ++i) {
    if (loc.loc_key[i] != key) continue;
    std::string text = loc.loc_val[i];
    for (std::size_t at = text.find("$_"); at != std::string::npos;
         at = text.find("$_", at + value.size()))
      text.replace(at, 2, value);
    return text;
  }
  log_once("loc_key_" + std::string(key), "loc: no text for key \"" + std::string(key) + "\"");
  return std::string(key);
}

}  // namespace px
