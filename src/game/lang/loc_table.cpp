/*
 * Holds the translated texts of the interface and turns a language code and a key into finished
 * text. Three tables share one row order, and language_row picks the row for all of them. Texts
 * leave by two routes: ums_scr_loc_text copies the key names and one language's texts into a
 * localisation, where ums_get_loc_text finds them by name and fills "$_"; loc_gallery_text reads
 * the gallery table directly and fills "$1", "$2" and so on. A localisation is a pair of parallel
 * lists, so its keys must be loaded before a lookup, and both lists must be joined in the same
 * order.
 */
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

// The parents' notice of files in the pictures folder that could not be used; rows in the
// order of loc_languages, columns in the order of loc_notice_keys. "$_" is the file's size
// (too large) or the count of files not shown (and more).
using notice_texts = std::array<std::string_view, loc_notice_key_count>;
constexpr std::array<notice_texts, loc_language_count> notice_table = {{
    // ru
    {"не картинка PNG, JPEG или SVG", "картинка повреждена или обрезана", "файл пустой",
     "слишком большой ($_; не больше 64 МБ)", "файл не читается",
     "нет линий, между которыми можно раскрашивать", "только точки, нет рисунка для раскрашивания",
     "нет замкнутой области, достаточно большой для раскрашивания", "не удалось сохранить",
     "и ещё $_"},
    // en
    {"not a PNG, JPEG or SVG picture", "a damaged or cut-short picture", "the file is empty",
     "too large ($_; at most 64 MB)", "cannot be read", "no lines to colour between",
     "only specks, no drawing to colour", "no enclosed area big enough to colour",
     "could not be saved", "and $_ more"},
    // ar
    {"ليست صورة PNG أو JPEG أو SVG", "صورة تالفة أو ناقصة", "الملف فارغ",
     "كبير جدًا ($_؛ الحد الأقصى 64 ميغابايت)", "لا يمكن قراءته", "لا توجد خطوط للتلوين بينها",
     "نقاط صغيرة فقط، لا يوجد رسم للتلوين", "لا توجد منطقة مغلقة كبيرة بما يكفي للتلوين",
     "تعذّر الحفظ", "و$_ أخرى"},
    // de
    {"kein PNG-, JPEG- oder SVG-Bild", "ein beschädigtes oder unvollständiges Bild",
     "die Datei ist leer", "zu groß ($_; höchstens 64 MB)", "kann nicht gelesen werden",
     "keine Linien, zwischen denen man ausmalen kann", "nur Pünktchen, keine Zeichnung zum Ausmalen",
     "keine geschlossene Fläche, die groß genug zum Ausmalen ist", "konnte nicht gespeichert werden",
     "und $_ weitere"},
    // es
    {"no es una imagen PNG, JPEG ni SVG", "una imagen dañada o incompleta", "el archivo está vacío",
     "demasiado grande ($_; como máximo 64 MB)", "no se puede leer",
     "no hay líneas entre las que colorear", "solo motas, ningún dibujo que colorear",
     "ninguna zona cerrada lo bastante grande para colorear", "no se pudo guardar", "y $_ más"},
    // fa
    {"تصویر PNG، JPEG یا SVG نیست", "تصویری آسیب\u200cدیده یا ناقص", "فایل خالی است",
     "خیلی بزرگ است ($_؛ حداکثر ۶۴ مگابایت)", "خوانده نمی\u200cشود", "خطی برای رنگ کردن میانش نیست",
     "فقط نقطه\u200cهای ریز، نقاشی\u200cای برای رنگ کردن نیست",
     "هیچ ناحیهٔ بسته\u200cای به اندازهٔ کافی بزرگ برای رنگ کردن نیست", "ذخیره نشد", "و $_ مورد دیگر"},
    // fr
    {"pas une image PNG, JPEG ou SVG", "une image abîmée ou incomplète", "le fichier est vide",
     "trop grand ($_ ; 64 Mo au plus)", "illisible", "aucun trait entre lesquels colorier",
     "seulement des points, aucun dessin à colorier", "aucune zone fermée assez grande pour colorier",
     "n’a pas pu être enregistré", "et $_ autres"},
    // he
    {"לא תמונת PNG, JPEG או SVG", "תמונה פגומה או חלקית", "הקובץ ריק", "גדול מדי ($_; לכל היותר 64 MB)",
     "לא ניתן לקרוא", "אין קווים לצבוע ביניהם", "רק נקודות, אין ציור לצביעה",
     "אין שטח סגור גדול מספיק לצביעה", "לא ניתן לשמור", "ועוד $_"},
    // hi
    {"यह PNG, JPEG या SVG चित्र नहीं है", "खराब या अधूरा चित्र", "फ़ाइल खाली है",
     "बहुत बड़ी ($_; अधिकतम 64 MB)", "पढ़ी नहीं जा सकती", "रंग भरने के लिए कोई रेखाएँ नहीं",
     "सिर्फ़ बिंदु, रंगने के लिए कोई चित्र नहीं", "रंगने लायक कोई बड़ा बंद हिस्सा नहीं",
     "सहेजी नहीं जा सकी", "और $_"},
    // id
    {"bukan gambar PNG, JPEG, atau SVG", "gambar rusak atau tidak lengkap", "berkasnya kosong",
     "terlalu besar ($_; paling besar 64 MB)", "tidak bisa dibaca",
     "tidak ada garis untuk diwarnai di antaranya", "hanya bintik-bintik, tidak ada gambar untuk diwarnai",
     "tidak ada area tertutup yang cukup besar untuk diwarnai", "tidak bisa disimpan", "dan $_ lagi"},
    // it
    {"non è un’immagine PNG, JPEG o SVG", "un’immagine danneggiata o incompleta", "il file è vuoto",
     "troppo grande ($_; al massimo 64 MB)", "non si può leggere", "nessuna linea tra cui colorare",
     "solo puntini, nessun disegno da colorare", "nessuna zona chiusa abbastanza grande da colorare",
     "non è stato possibile salvarlo", "e altri $_"},
    // ja
    {"PNG・JPEG・SVG の画像ではありません", "こわれているか、途中までの画像です", "ファイルが空です",
     "大きすぎます（$_、64 MB まで）", "読み込めません", "ぬり分ける線がありません",
     "小さな点ばかりで、ぬる絵がありません", "ぬれる大きさの囲まれた場所がありません",
     "保存できませんでした", "ほか $_ 件"},
    // ko
    {"PNG, JPEG, SVG 그림이 아닙니다", "손상되었거나 잘린 그림", "빈 파일입니다", "너무 큽니다($_, 최대 64MB)",
     "읽을 수 없습니다", "색칠할 선이 없습니다", "작은 점뿐이라 색칠할 그림이 없습니다",
     "색칠할 만큼 큰 닫힌 영역이 없습니다", "저장하지 못했습니다", "외 $_개"},
    // nl
    {"geen PNG-, JPEG- of SVG-afbeelding", "een beschadigde of onvolledige afbeelding",
     "het bestand is leeg", "te groot ($_; hoogstens 64 MB)", "kan niet gelezen worden",
     "geen lijnen om tussen te kleuren", "alleen stipjes, geen tekening om te kleuren",
     "geen gesloten vlak dat groot genoeg is om te kleuren", "kon niet opgeslagen worden", "en nog $_"},
    // pl
    {"to nie obrazek PNG, JPEG ani SVG", "uszkodzony lub niepełny obrazek", "plik jest pusty",
     "za duży ($_; najwyżej 64 MB)", "nie da się odczytać", "brak linii, między którymi można kolorować",
     "same kropki, brak rysunku do kolorowania", "brak zamkniętego obszaru dość dużego do kolorowania",
     "nie udało się zapisać", "i jeszcze $_"},
    // pt
    {"não é uma imagem PNG, JPEG ou SVG", "uma imagem danificada ou incompleta", "o ficheiro está vazio",
     "demasiado grande ($_; no máximo 64 MB)", "não é possível ler", "não há linhas entre as quais pintar",
     "só pontinhos, nenhum desenho para pintar", "nenhuma zona fechada suficientemente grande para pintar",
     "não foi possível guardar", "e mais $_"},
    // ro
    {"nu este o imagine PNG, JPEG sau SVG", "o imagine deteriorată sau incompletă", "fișierul este gol",
     "prea mare ($_; cel mult 64 MB)", "nu poate fi citit", "nu există linii între care să colorezi",
     "doar puncte, niciun desen de colorat", "nicio zonă închisă destul de mare pentru colorat",
     "nu a putut fi salvat", "și încă $_"},
    // th
    {"ไม่ใช่รูปภาพ PNG, JPEG หรือ SVG", "รูปภาพเสียหายหรือไม่สมบูรณ์", "ไฟล์ว่างเปล่า",
     "ใหญ่เกินไป ($_; ไม่เกิน 64 MB)", "อ่านไม่ได้", "ไม่มีเส้นให้ระบายสีระหว่างกัน",
     "มีแต่จุดเล็ก ๆ ไม่มีภาพให้ระบายสี", "ไม่มีพื้นที่ปิดที่ใหญ่พอจะระบายสี", "บันทึกไม่ได้",
     "และอีก $_ ไฟล์"},
    // tr
    {"PNG, JPEG ya da SVG resmi değil", "hasarlı ya da eksik bir resim", "dosya boş",
     "çok büyük ($_; en fazla 64 MB)", "okunamıyor", "arasını boyayacak çizgi yok",
     "yalnızca noktalar var, boyanacak çizim yok", "boyamaya yetecek büyüklükte kapalı alan yok",
     "kaydedilemedi", "ve $_ tane daha"},
    // uk
    {"не малюнок PNG, JPEG чи SVG", "малюнок пошкоджений або обрізаний", "файл порожній",
     "завеликий ($_; не більше 64 МБ)", "файл не читається", "немає ліній, між якими можна розфарбовувати",
     "лише цятки, немає малюнка для розфарбовування",
     "немає замкненої області, достатньо великої для розфарбовування", "не вдалося зберегти", "і ще $_"},
    // vi
    {"không phải ảnh PNG, JPEG hay SVG", "ảnh bị hỏng hoặc không đầy đủ", "tệp trống",
     "quá lớn ($_; tối đa 64 MB)", "không đọc được", "không có nét vẽ để tô màu ở giữa",
     "chỉ có các chấm nhỏ, không có hình để tô", "không có vùng kín nào đủ lớn để tô màu",
     "không lưu được", "và $_ tệp khác"},
    // zh
    {"不是 PNG、JPEG 或 SVG 图片", "图片已损坏或不完整", "文件是空的", "太大了（$_；最多 64 MB）", "无法读取",
     "没有可以涂色的线条", "只有小点，没有可涂色的图画", "没有足够大的封闭区域可以涂色", "无法保存",
     "还有 $_ 个"},
}};

// The parents' gallery; rows in the order of loc_languages, columns in the order of
// loc_gallery_keys.
using gallery_texts = std::array<std::string_view, loc_gallery_key_count>;
// A row has eight labels first and then, after the "messages" mark, twenty sentences. The slots
// are numbered, so a translation may place them in the order its grammar needs. Where "$1" follows
// a word or a full stop without a space, as in "Sent to the printer.$1", the value has to bring
// its own leading space; an empty value then leaves a complete sentence. In "Pictures saved: $1,
// in $2" the count stands after a colon, so the same text reads well for 1 and for 5.
constexpr std::array<gallery_texts, loc_language_count> gallery_table = {{
    // ru
    {"Галерея", "Здесь появятся картинки, которые раскрасит ваш ребёнок.", "Сохранить картинку",
     "Сохранить все", "Печать", "Раскраска", "ещё не раскрашена", "раскрашена",
     // messages
     "Сохранено как $1",
     "Сохранено картинок: $1, в $2",
     "Нет картинок для сохранения.",
     "(до этого сохранено: $1)",
     "Не удалось сохранить $1 в $2: $3.",
     "Не удалось сохранить страницу в $1: $2.",
     "Нет папки для картинок (не задан HOME).",
     "Не удалось создать папку $1: $2.",
     "Не удалось создать папку $1: там уже есть файл с таким именем.",
     "Не удалось нарисовать $1: $2.",
     "Не удалось подготовить страницу: $1.",
     "Страница ещё печатается.",
     "Печать...",
     "У игры нет места для сохранений, чтобы подготовить страницу.",
     "Система печати не найдена (lp из CUPS не установлен).",
     "Печать не удалась: $1.",
     "Отправлено на принтер.$1",
     "Принтер не ответил вовремя.",
     "Принтер не принял страницу$1.",
     "Страница сохранена как $1"},
    // en
    {"Gallery", "The pictures your child colours will appear here.", "Save picture", "Save all",
     "Print", "Colouring page", "not coloured yet", "coloured",
     // messages
     "Saved as $1",
     "Pictures saved: $1, in $2",
     "No pictures to save.",
     "($1 saved before.)",
     "Could not save $1 in $2: $3.",
     "Could not save the page in $1: $2.",
     "There is no pictures folder (HOME is not set).",
     "Could not make the folder $1: $2.",
     "Could not make the folder $1: a file of that name is in the way.",
     "Could not draw $1: $2.",
     "Could not make the page: $1.",
     "A page is still being printed.",
     "Printing...",
     "The game has no save area to prepare the page in.",
     "No printing system found (CUPS' lp is not installed).",
     "Printing failed: $1.",
     "Sent to the printer.$1",
     "The printer did not answer in time.",
     "The printer did not take the page$1.",
     "The page is saved as $1"},
    // ar
    {"المعرض", "ستظهر هنا الصور التي يلوّنها طفلك.", "حفظ الصورة", "حفظ الكل", "طباعة",
     "صفحة تلوين", "لم تُلوَّن بعد", "ملوّنة",
     // messages
     "حُفظت باسم $1",
     "الصور المحفوظة: $1، في $2",
     "لا توجد صور للحفظ.",
     "(حُفظت $1 قبل ذلك.)",
     "تعذّر حفظ $1 في $2: $3.",
     "تعذّر حفظ الصفحة في $1: $2.",
     "لا يوجد مجلد للصور (HOME غير مضبوط).",
     "تعذّر إنشاء المجلد $1: $2.",
     "تعذّر إنشاء المجلد $1: يوجد ملف بالاسم نفسه.",
     "تعذّر رسم $1: $2.",
     "تعذّر تجهيز الصفحة: $1.",
     "ما زالت صفحة قيد الطباعة.",
     "جارٍ الطباعة...",
     "ليس لدى اللعبة مكان حفظ لتجهيز الصفحة فيه.",
     "لم يُعثر على نظام طباعة (lp من CUPS غير مثبّت).",
     "فشلت الطباعة: $1.",
     "أُرسلت إلى الطابعة.$1",
     "لم تستجب الطابعة في الوقت المحدد.",
     "لم تقبل الطابعة الصفحة$1.",
     "حُفظت الصفحة باسم $1"},
    // de
    {"Galerie", "Hier erscheinen die Bilder, die Ihr Kind ausmalt.", "Bild speichern",
     "Alle speichern", "Drucken", "Ausmalbild", "noch nicht ausgemalt", "ausgemalt",
     // messages
     "Gespeichert als $1",
     "Gespeicherte Bilder: $1, in $2",
     "Keine Bilder zum Speichern.",
     "($1 schon vorher gespeichert.)",
     "$1 konnte nicht in $2 gespeichert werden: $3.",
     "Die Seite konnte nicht in $1 gespeichert werden: $2.",
     "Es gibt keinen Bilderordner (HOME ist nicht gesetzt).",
     "Der Ordner $1 konnte nicht angelegt werden: $2.",
     "Der Ordner $1 konnte nicht angelegt werden: Eine Datei mit diesem Namen ist im Weg.",
     "$1 konnte nicht gezeichnet werden: $2.",
     "Die Seite konnte nicht erstellt werden: $1.",
     "Es wird noch eine Seite gedruckt.",
     "Wird gedruckt...",
     "Das Spiel hat keinen Speicherbereich, um die Seite vorzubereiten.",
     "Kein Drucksystem gefunden (lp von CUPS ist nicht installiert).",
     "Drucken fehlgeschlagen: $1.",
     "An den Drucker gesendet.$1",
     "Der Drucker hat nicht rechtzeitig geantwortet.",
     "Der Drucker hat die Seite nicht angenommen$1.",
     "Die Seite ist gespeichert als $1"},
    // es
    {"Galería", "Aquí aparecerán los dibujos que coloree tu hijo.", "Guardar dibujo",
     "Guardar todos", "Imprimir", "Página para colorear", "aún sin colorear", "coloreado",
     // messages
     "Guardado como $1",
     "Dibujos guardados: $1, en $2",
     "No hay dibujos para guardar.",
     "($1 guardados antes.)",
     "No se pudo guardar $1 en $2: $3.",
     "No se pudo guardar la página en $1: $2.",
     "No hay carpeta de imágenes (HOME no está definido).",
     "No se pudo crear la carpeta $1: $2.",
     "No se pudo crear la carpeta $1: hay un archivo con ese nombre.",
     "No se pudo dibujar $1: $2.",
     "No se pudo preparar la página: $1.",
     "Todavía se está imprimiendo una página.",
     "Imprimiendo...",
     "El juego no tiene zona de guardado para preparar la página.",
     "No se encontró un sistema de impresión (lp de CUPS no está instalado).",
     "La impresión falló: $1.",
     "Enviado a la impresora.$1",
     "La impresora no respondió a tiempo.",
     "La impresora no aceptó la página$1.",
     "La página se guardó como $1"},
    // fa
    {"گالری", "نقاشی\u200cهایی که فرزندتان رنگ می\u200cکند اینجا نشان داده می\u200cشوند.",
     "ذخیرهٔ تصویر", "ذخیرهٔ همه", "چاپ", "صفحهٔ رنگ\u200cآمیزی", "هنوز رنگ نشده", "رنگ\u200cشده",
     // messages
     "ذخیره شد با نام $1",
     "تصویرهای ذخیره\u200cشده: $1، در $2",
     "تصویری برای ذخیره نیست.",
     "($1 پیش از این ذخیره شد.)",
     "ذخیرهٔ $1 در $2 ممکن نشد: $3.",
     "ذخیرهٔ صفحه در $1 ممکن نشد: $2.",
     "پوشهٔ تصویرها وجود ندارد (HOME تنظیم نشده است).",
     "ساختن پوشهٔ $1 ممکن نشد: $2.",
     "ساختن پوشهٔ $1 ممکن نشد: فایلی با همین نام وجود دارد.",
     "کشیدن $1 ممکن نشد: $2.",
     "آماده\u200cکردن صفحه ممکن نشد: $1.",
     "هنوز صفحه\u200cای در حال چاپ است.",
     "در حال چاپ...",
     "بازی جای ذخیره\u200cای برای آماده\u200cکردن صفحه ندارد.",
     "سیستم چاپ پیدا نشد (lp از CUPS نصب نیست).",
     "چاپ ناموفق بود: $1.",
     "به چاپگر فرستاده شد.$1",
     "چاپگر به\u200cموقع پاسخ نداد.",
     "چاپگر صفحه را نپذیرفت$1.",
     "صفحه ذخیره شد با نام $1"},
    // fr
    {"Galerie", "Les dessins que votre enfant colorie apparaîtront ici.", "Enregistrer le dessin",
     "Tout enregistrer", "Imprimer", "Page à colorier", "pas encore colorié", "colorié",
     // messages
     "Enregistré sous $1",
     "Dessins enregistrés : $1, dans $2",
     "Aucun dessin à enregistrer.",
     "($1 enregistrés avant.)",
     "Impossible d’enregistrer $1 dans $2 : $3.",
     "Impossible d’enregistrer la page dans $1 : $2.",
     "Il n’y a pas de dossier d’images (HOME n’est pas défini).",
     "Impossible de créer le dossier $1 : $2.",
     "Impossible de créer le dossier $1 : un fichier de ce nom existe déjà.",
     "Impossible de dessiner $1 : $2.",
     "Impossible de préparer la page : $1.",
     "Une page est encore en cours d’impression.",
     "Impression...",
     "Le jeu n’a pas d’espace de sauvegarde pour préparer la page.",
     "Aucun système d’impression trouvé (lp de CUPS n’est pas installé).",
     "L’impression a échoué : $1.",
     "Envoyé à l’imprimante.$1",
     "L’imprimante n’a pas répondu à temps.",
     "L’imprimante n’a pas accepté la page$1.",
     "La page est enregistrée sous $1"},
    // he
    {"גלריה", "כאן יופיעו התמונות שהילד שלכם צובע.", "שמירת התמונה", "שמירת הכול", "הדפסה",
     "דף צביעה", "עוד לא נצבע", "נצבע",
     // messages
     "נשמר בשם $1",
     "תמונות שנשמרו: $1, בתוך $2",
     "אין תמונות לשמירה.",
     "($1 נשמרו קודם.)",
     "לא ניתן לשמור את $1 בתוך $2: $3.",
     "לא ניתן לשמור את הדף בתוך $1: $2.",
     "אין תיקיית תמונות (HOME לא מוגדר).",
     "לא ניתן ליצור את התיקייה $1: $2.",
     "לא ניתן ליצור את התיקייה $1: קיים קובץ בשם הזה.",
     "לא ניתן לצייר את $1: $2.",
     "לא ניתן להכין את הדף: $1.",
     "דף עדיין מודפס.",
     "מדפיס...",
     "למשחק אין אזור שמירה שבו אפשר להכין את הדף.",
     "לא נמצאה מערכת הדפסה (lp של CUPS לא מותקן).",
     "ההדפסה נכשלה: $1.",
     "נשלח למדפסת.$1",
     "המדפסת לא ענתה בזמן.",
     "המדפסת לא קיבלה את הדף$1.",
     "הדף נשמר בשם $1"},
    // hi
    {"गैलरी", "आपका बच्चा जो चित्र रंगेगा, वे यहाँ दिखेंगे।", "चित्र सहेजें", "सभी सहेजें",
     "प्रिंट करें", "रंग भरने का पन्ना", "अभी रंगा नहीं गया", "रंगा गया",
     // messages
     "$1 के रूप में सहेजा गया",
     "सहेजे गए चित्र: $1, $2 में",
     "सहेजने के लिए कोई चित्र नहीं है।",
     "(पहले $1 सहेजे गए।)",
     "$1 को $2 में सहेजा नहीं जा सका: $3.",
     "पन्ना $1 में सहेजा नहीं जा सका: $2.",
     "चित्रों का फ़ोल्डर नहीं है (HOME सेट नहीं है)।",
     "फ़ोल्डर $1 बनाया नहीं जा सका: $2.",
     "फ़ोल्डर $1 बनाया नहीं जा सका: इस नाम की एक फ़ाइल पहले से है।",
     "$1 बनाया नहीं जा सका: $2.",
     "पन्ना तैयार नहीं हो सका: $1.",
     "एक पन्ना अभी भी छप रहा है।",
     "छप रहा है...",
     "पन्ना तैयार करने के लिए गेम के पास सहेजने की जगह नहीं है।",
     "कोई प्रिंटिंग सिस्टम नहीं मिला (CUPS का lp इंस्टॉल नहीं है)।",
     "प्रिंट नहीं हो सका: $1.",
     "प्रिंटर को भेजा गया।$1",
     "प्रिंटर ने समय पर जवाब नहीं दिया।",
     "प्रिंटर ने पन्ना नहीं लिया$1।",
     "पन्ना $1 के रूप में सहेजा गया"},
    // id
    {"Galeri", "Gambar yang diwarnai anak Anda akan muncul di sini.", "Simpan gambar",
     "Simpan semua", "Cetak", "Halaman mewarnai", "belum diwarnai", "sudah diwarnai",
     // messages
     "Disimpan sebagai $1",
     "Gambar disimpan: $1, di $2",
     "Tidak ada gambar untuk disimpan.",
     "($1 disimpan sebelumnya.)",
     "Tidak dapat menyimpan $1 di $2: $3.",
     "Tidak dapat menyimpan halaman di $1: $2.",
     "Tidak ada folder gambar (HOME tidak diatur).",
     "Tidak dapat membuat folder $1: $2.",
     "Tidak dapat membuat folder $1: ada berkas dengan nama itu.",
     "Tidak dapat menggambar $1: $2.",
     "Tidak dapat menyiapkan halaman: $1.",
     "Masih ada halaman yang sedang dicetak.",
     "Mencetak...",
     "Game tidak punya area simpan untuk menyiapkan halaman.",
     "Sistem pencetakan tidak ditemukan (lp dari CUPS tidak terpasang).",
     "Pencetakan gagal: $1.",
     "Dikirim ke printer.$1",
     "Printer tidak menjawab tepat waktu.",
     "Printer tidak menerima halaman$1.",
     "Halaman disimpan sebagai $1"},
    // it
    {"Galleria", "Qui compariranno i disegni colorati dal tuo bambino.", "Salva disegno",
     "Salva tutti", "Stampa", "Pagina da colorare", "non ancora colorato", "colorato",
     // messages
     "Salvato come $1",
     "Disegni salvati: $1, in $2",
     "Nessun disegno da salvare.",
     "($1 salvati prima.)",
     "Impossibile salvare $1 in $2: $3.",
     "Impossibile salvare la pagina in $1: $2.",
     "Non c’è una cartella delle immagini (HOME non è impostata).",
     "Impossibile creare la cartella $1: $2.",
     "Impossibile creare la cartella $1: c’è già un file con quel nome.",
     "Impossibile disegnare $1: $2.",
     "Impossibile preparare la pagina: $1.",
     "Si sta ancora stampando una pagina.",
     "Stampa in corso...",
     "Il gioco non ha un’area di salvataggio per preparare la pagina.",
     "Nessun sistema di stampa trovato (lp di CUPS non è installato).",
     "Stampa non riuscita: $1.",
     "Inviato alla stampante.$1",
     "La stampante non ha risposto in tempo.",
     "La stampante non ha accettato la pagina$1.",
     "La pagina è salvata come $1"},
    // ja
    {"ギャラリー", "お子さまがぬった絵がここに表示されます。", "絵を保存", "すべて保存", "印刷",
     "ぬりえページ", "まだぬっていません", "ぬりました",
     // messages
     "$1 として保存しました",
     "保存した絵: $1 枚、$2 に",
     "保存する絵がありません。",
     "（その前に $1 枚保存しました。）",
     "$1 を $2 に保存できませんでした: $3。",
     "ページを $1 に保存できませんでした: $2。",
     "絵のフォルダーがありません（HOME が設定されていません）。",
     "フォルダー $1 を作れませんでした: $2。",
     "フォルダー $1 を作れませんでした: 同じ名前のファイルがあります。",
     "$1 を描けませんでした: $2。",
     "ページを用意できませんでした: $1。",
     "まだページを印刷中です。",
     "印刷中...",
     "ページを用意するための保存場所がゲームにありません。",
     "印刷システムが見つかりません（CUPS の lp がインストールされていません）。",
     "印刷できませんでした: $1。",
     "プリンターに送りました。$1",
     "プリンターが時間内に応答しませんでした。",
     "プリンターがページを受け付けませんでした$1。",
     "ページを $1 として保存しました"},
    // ko
    {"갤러리", "아이가 색칠한 그림이 여기에 나타납니다.", "그림 저장", "모두 저장", "인쇄",
     "색칠 도안", "아직 색칠하지 않음", "색칠함",
     // messages
     "$1(으)로 저장했습니다",
     "저장한 그림: $1개, 위치 $2",
     "저장할 그림이 없습니다.",
     "(앞서 $1개를 저장했습니다.)",
     "$1을(를) $2에 저장할 수 없습니다: $3.",
     "페이지를 $1에 저장할 수 없습니다: $2.",
     "그림 폴더가 없습니다(HOME이 설정되지 않음).",
     "폴더 $1을(를) 만들 수 없습니다: $2.",
     "폴더 $1을(를) 만들 수 없습니다: 같은 이름의 파일이 있습니다.",
     "$1을(를) 그릴 수 없습니다: $2.",
     "페이지를 준비할 수 없습니다: $1.",
     "아직 페이지를 인쇄하는 중입니다.",
     "인쇄 중...",
     "페이지를 준비할 저장 공간이 게임에 없습니다.",
     "인쇄 시스템을 찾을 수 없습니다(CUPS의 lp가 설치되지 않음).",
     "인쇄하지 못했습니다: $1.",
     "프린터로 보냈습니다.$1",
     "프린터가 제시간에 응답하지 않았습니다.",
     "프린터가 페이지를 받지 않았습니다$1.",
     "페이지를 $1(으)로 저장했습니다"},
    // nl
    {"Galerij", "Hier verschijnen de tekeningen die je kind kleurt.", "Tekening opslaan",
     "Alles opslaan", "Afdrukken", "Kleurplaat", "nog niet gekleurd", "gekleurd",
     // messages
     "Opgeslagen als $1",
     "Tekeningen opgeslagen: $1, in $2",
     "Geen tekeningen om op te slaan.",
     "($1 eerder opgeslagen.)",
     "Kon $1 niet opslaan in $2: $3.",
     "Kon de pagina niet opslaan in $1: $2.",
     "Er is geen map voor afbeeldingen (HOME is niet ingesteld).",
     "Kon de map $1 niet maken: $2.",
     "Kon de map $1 niet maken: er staat een bestand met die naam.",
     "Kon $1 niet tekenen: $2.",
     "Kon de pagina niet maken: $1.",
     "Er wordt nog een pagina afgedrukt.",
     "Bezig met afdrukken...",
     "Het spel heeft geen opslagruimte om de pagina voor te bereiden.",
     "Geen afdruksysteem gevonden (lp van CUPS is niet geïnstalleerd).",
     "Afdrukken mislukt: $1.",
     "Naar de printer gestuurd.$1",
     "De printer antwoordde niet op tijd.",
     "De printer nam de pagina niet aan$1.",
     "De pagina is opgeslagen als $1"},
    // pl
    {"Galeria", "Tutaj pojawią się obrazki pokolorowane przez dziecko.", "Zapisz obrazek",
     "Zapisz wszystkie", "Drukuj", "Kolorowanka", "jeszcze niepokolorowany", "pokolorowany",
     // messages
     "Zapisano jako $1",
     "Zapisane obrazki: $1, w $2",
     "Brak obrazków do zapisania.",
     "(wcześniej zapisano: $1)",
     "Nie udało się zapisać $1 w $2: $3.",
     "Nie udało się zapisać strony w $1: $2.",
     "Brak folderu obrazów (HOME nie jest ustawiony).",
     "Nie udało się utworzyć folderu $1: $2.",
     "Nie udało się utworzyć folderu $1: istnieje plik o tej nazwie.",
     "Nie udało się narysować $1: $2.",
     "Nie udało się przygotować strony: $1.",
     "Strona wciąż się drukuje.",
     "Drukowanie...",
     "Gra nie ma miejsca na zapis, by przygotować stronę.",
     "Nie znaleziono systemu drukowania (lp z CUPS nie jest zainstalowany).",
     "Drukowanie nie powiodło się: $1.",
     "Wysłano do drukarki.$1",
     "Drukarka nie odpowiedziała na czas.",
     "Drukarka nie przyjęła strony$1.",
     "Strona zapisana jako $1"},
    // pt
    {"Galeria", "Aqui vão aparecer os desenhos que o seu filho pintar.", "Guardar desenho",
     "Guardar todos", "Imprimir", "Página para pintar", "ainda por pintar", "pintado",
     // messages
     "Guardado como $1",
     "Desenhos guardados: $1, em $2",
     "Não há desenhos para guardar.",
     "($1 guardados antes.)",
     "Não foi possível guardar $1 em $2: $3.",
     "Não foi possível guardar a página em $1: $2.",
     "Não há pasta de imagens (HOME não está definido).",
     "Não foi possível criar a pasta $1: $2.",
     "Não foi possível criar a pasta $1: já existe um ficheiro com esse nome.",
     "Não foi possível desenhar $1: $2.",
     "Não foi possível preparar a página: $1.",
     "Ainda está a ser impressa uma página.",
     "A imprimir...",
     "O jogo não tem área de gravação para preparar a página.",
     "Nenhum sistema de impressão encontrado (o lp do CUPS não está instalado).",
     "A impressão falhou: $1.",
     "Enviado para a impressora.$1",
     "A impressora não respondeu a tempo.",
     "A impressora não aceitou a página$1.",
     "A página ficou guardada como $1"},
    // ro
    {"Galerie", "Aici vor apărea desenele colorate de copilul tău.", "Salvează desenul",
     "Salvează tot", "Tipărește", "Pagină de colorat", "încă necolorat", "colorat",
     // messages
     "Salvat ca $1",
     "Desene salvate: $1, în $2",
     "Nu sunt desene de salvat.",
     "($1 salvate înainte.)",
     "Nu s-a putut salva $1 în $2: $3.",
     "Nu s-a putut salva pagina în $1: $2.",
     "Nu există un dosar de imagini (HOME nu este setat).",
     "Nu s-a putut crea dosarul $1: $2.",
     "Nu s-a putut crea dosarul $1: există deja un fișier cu acest nume.",
     "Nu s-a putut desena $1: $2.",
     "Nu s-a putut pregăti pagina: $1.",
     "Încă se tipărește o pagină.",
     "Se tipărește...",
     "Jocul nu are un loc de salvare în care să pregătească pagina.",
     "Nu s-a găsit niciun sistem de tipărire (lp din CUPS nu este instalat).",
     "Tipărirea a eșuat: $1.",
     "Trimis la imprimantă.$1",
     "Imprimanta nu a răspuns la timp.",
     "Imprimanta nu a acceptat pagina$1.",
     "Pagina este salvată ca $1"},
    // th
    {"แกลเลอรี", "ภาพที่ลูกของคุณระบายสีจะปรากฏที่นี่", "บันทึกภาพ", "บันทึกทั้งหมด", "พิมพ์",
     "หน้าระบายสี", "ยังไม่ได้ระบายสี", "ระบายสีแล้ว",
     // messages
     "บันทึกเป็น $1 แล้ว",
     "บันทึกภาพแล้ว: $1 ภาพ ใน $2",
     "ไม่มีภาพให้บันทึก",
     "(บันทึกไปก่อนหน้านี้ $1 ภาพ)",
     "บันทึก $1 ใน $2 ไม่ได้: $3",
     "บันทึกหน้าใน $1 ไม่ได้: $2",
     "ไม่มีโฟลเดอร์รูปภาพ (ไม่ได้ตั้งค่า HOME)",
     "สร้างโฟลเดอร์ $1 ไม่ได้: $2",
     "สร้างโฟลเดอร์ $1 ไม่ได้: มีไฟล์ชื่อนี้อยู่แล้ว",
     "วาด $1 ไม่ได้: $2",
     "เตรียมหน้าไม่ได้: $1",
     "ยังพิมพ์หน้าอยู่",
     "กำลังพิมพ์...",
     "เกมไม่มีพื้นที่บันทึกสำหรับเตรียมหน้า",
     "ไม่พบระบบการพิมพ์ (ไม่ได้ติดตั้ง lp ของ CUPS)",
     "พิมพ์ไม่สำเร็จ: $1",
     "ส่งไปที่เครื่องพิมพ์แล้ว$1",
     "เครื่องพิมพ์ไม่ตอบกลับภายในเวลา",
     "เครื่องพิมพ์ไม่รับหน้านี้$1",
     "บันทึกหน้าเป็น $1 แล้ว"},
    // tr
    {"Galeri", "Çocuğunuzun boyadığı resimler burada görünecek.", "Resmi kaydet", "Tümünü kaydet",
     "Yazdır", "Boyama sayfası", "henüz boyanmadı", "boyandı",
     // messages
     "$1 olarak kaydedildi",
     "Kaydedilen resimler: $1, $2 içinde",
     "Kaydedilecek resim yok.",
     "(Önce $1 resim kaydedildi.)",
     "$1, $2 içine kaydedilemedi: $3.",
     "Sayfa $1 içine kaydedilemedi: $2.",
     "Resimler klasörü yok (HOME ayarlı değil).",
     "$1 klasörü oluşturulamadı: $2.",
     "$1 klasörü oluşturulamadı: bu adda bir dosya var.",
     "$1 çizilemedi: $2.",
     "Sayfa hazırlanamadı: $1.",
     "Bir sayfa hâlâ yazdırılıyor.",
     "Yazdırılıyor...",
     "Oyunun sayfayı hazırlayacak bir kayıt alanı yok.",
     "Yazdırma sistemi bulunamadı (CUPS'un lp'si kurulu değil).",
     "Yazdırma başarısız: $1.",
     "Yazıcıya gönderildi.$1",
     "Yazıcı zamanında yanıt vermedi.",
     "Yazıcı sayfayı kabul etmedi$1.",
     "Sayfa $1 olarak kaydedildi"},
    // uk
    {"Галерея", "Тут з’являться малюнки, які розфарбує ваша дитина.", "Зберегти малюнок",
     "Зберегти всі", "Друк", "Розмальовка", "ще не розфарбовано", "розфарбовано",
     // messages
     "Збережено як $1",
     "Збережено малюнків: $1, у $2",
     "Немає малюнків для збереження.",
     "(до цього збережено: $1)",
     "Не вдалося зберегти $1 у $2: $3.",
     "Не вдалося зберегти сторінку в $1: $2.",
     "Немає теки для зображень (HOME не задано).",
     "Не вдалося створити теку $1: $2.",
     "Не вдалося створити теку $1: там уже є файл з такою назвою.",
     "Не вдалося намалювати $1: $2.",
     "Не вдалося підготувати сторінку: $1.",
     "Сторінка ще друкується.",
     "Друк...",
     "Гра не має місця для збережень, щоб підготувати сторінку.",
     "Систему друку не знайдено (lp з CUPS не встановлено).",
     "Друк не вдався: $1.",
     "Надіслано на принтер.$1",
     "Принтер не відповів вчасно.",
     "Принтер не прийняв сторінку$1.",
     "Сторінку збережено як $1"},
    // vi
    {"Bộ sưu tập", "Những bức tranh con bạn tô sẽ hiện ở đây.", "Lưu tranh", "Lưu tất cả", "In",
     "Trang tô màu", "chưa tô màu", "đã tô màu",
     // messages
     "Đã lưu thành $1",
     "Tranh đã lưu: $1, trong $2",
     "Không có tranh nào để lưu.",
     "(đã lưu $1 tranh trước đó.)",
     "Không lưu được $1 vào $2: $3.",
     "Không lưu được trang vào $1: $2.",
     "Không có thư mục ảnh (chưa đặt HOME).",
     "Không tạo được thư mục $1: $2.",
     "Không tạo được thư mục $1: đã có một tệp cùng tên.",
     "Không vẽ được $1: $2.",
     "Không chuẩn bị được trang: $1.",
     "Vẫn đang in một trang.",
     "Đang in...",
     "Trò chơi không có vùng lưu để chuẩn bị trang.",
     "Không tìm thấy hệ thống in (chưa cài lp của CUPS).",
     "In không thành công: $1.",
     "Đã gửi tới máy in.$1",
     "Máy in không trả lời kịp.",
     "Máy in không nhận trang$1.",
     "Trang đã được lưu thành $1"},
    // zh
    {"画廊", "孩子涂色的图画会显示在这里。", "保存图画", "全部保存", "打印", "涂色页", "还没有涂色",
     "已涂色",
     // messages
     "已保存为 $1",
     "已保存图画：$1 张，位于 $2",
     "没有可保存的图画。",
     "（之前已保存 $1 张。）",
     "无法将 $1 保存到 $2：$3。",
     "无法将页面保存到 $1：$2。",
     "没有图片文件夹（未设置 HOME）。",
     "无法创建文件夹 $1：$2。",
     "无法创建文件夹 $1：已有同名文件。",
     "无法绘制 $1：$2。",
     "无法准备页面：$1。",
     "还有一页正在打印。",
     "正在打印...",
     "游戏没有可用来准备页面的存档区。",
     "找不到打印系统（未安装 CUPS 的 lp）。",
     "打印失败：$1。",
     "已发送到打印机。$1",
     "打印机没有及时响应。",
     "打印机没有接受该页面$1。",
     "页面已保存为 $1"},
}};

// Turns a language code into the row number that is valid in all three tables. The comparison is
// exact: "de" gives 3, while "DE" or "de-AT" match nothing and get the fallback, so a caller with
// a longer system locale has to shorten it first. A new language needs its code in loc_languages
// and a row at the same position in each table; a row in the wrong place shows another language's
// texts without any error.
std::size_t language_row(std::string_view code) {
  // A plain search from the front is enough for a list this short. It ends at the first match, so
  // a code entered twice would only ever use its first row.
  for (std::size_t i = 0; i < loc_languages.size(); ++i)
    if (loc_languages[i] == code) return i;
  // This number is the position of "en", second after "ru". If the languages are reordered it has
  // to move along, or unknown codes will get some other language. An empty code ends up here too,
  // which means the result is a usable row for whatever text comes in.
  return 1;  // English
}

}  // namespace

// Gives the whole row of general interface texts, to be indexed in the order of loc_keys:
// loc_texts("fr")[4] is the word for "retry". The result refers to the constant table itself, so
// it stays valid for the whole run and nothing is copied.
const std::array<std::string_view, loc_key_count>& loc_texts(std::string_view code) {
  // No range check is needed at this point, since language_row returns either an index it has just
  // compared or the English row.
  return table[language_row(code)];
}

// The same access for the notices about unusable files, in the order of loc_notice_keys. The texts
// come out raw, with "$_" still in them; a caller that takes a row from here fills the slot
// itself, while ums_get_loc_text does it for callers that go by key.
const std::array<std::string_view, loc_notice_key_count>& loc_notice_texts(std::string_view code) {
  // Sharing language_row with the other two accessors keeps a screen in one language: an unknown
  // code cannot give English labels next to notices in another language.
  return notice_table[language_row(code)];
}

// The gallery's labels and messages in the order of loc_gallery_keys, with their numbered slots
// unfilled. The labels in the first eight columns have no slots and can be shown straight from the
// row; the messages behind them are better fetched through loc_gallery_text.
const std::array<std::string_view, loc_gallery_key_count>& loc_gallery_texts(std::string_view code) {
  // Like the other tables this one is constexpr and lives as long as the program, so handing out a
  // reference is fine even if the caller keeps it.
  return gallery_table[language_row(code)];
}

// Finds one gallery text by its key and puts the values into its numbered slots, the first value
// into "$1", the second into "$2". With "en" and the text "Could not draw $1: $2.", the values
// "cat" and "no file" give "Could not draw cat: no file." Pass at most nine values, because a slot
// number is a single digit. Too few values do no harm: a slot without a value stays in the text as
// written.
std::string loc_gallery_text(std::string_view code, std::string_view key,
                             std::initializer_list<std::string_view> values) {
  // A reference is enough here, as the row belongs to the constant table and is only read.
  const gallery_texts& row = loc_gallery_texts(code);
  // Starting from the key makes it the fallback: an unknown key is itself treated as the text and
  // returned, so the gap is visible on the screen. Unlike ums_get_loc_text, this route writes
  // nothing to the log about it.
  std::string_view text = key;
  // The position in loc_gallery_keys is also the column in the row, so the two orders must agree.
  // The search does not stop at a hit, which means that the last of two equal keys would win.
  for (std::size_t i = 0; i < loc_gallery_keys.size(); ++i)
    if (loc_gallery_keys[i] == key) text = row[i];
  // One pass, so a value is never searched for slots itself.
  std::string out;
  // The text is walked byte by byte. That is sound for UTF-8, where the byte of '$' never occurs
  // inside a longer character, so Arabic or Japanese text passes through whole.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Slot numbers count from 1 and values from 0, so '1' becomes 0 and '3' becomes 2. A character
    // below '1', such as '0' or a space, gives a negative difference that turns into a huge number
    // in the unsigned type and so fails the range test that follows. At the last byte there is no
    // next character to read; 9 stands in for it, one past the index of "$9", and is out of range
    // for up to nine values.
    const std::size_t slot = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
    // Both conditions are needed, because the slot is worked out for every byte, whether or not it
    // is a '$'. In "A1" the byte 'A' also gets slot 0, and only the test for '$' keeps it from
    // being replaced. The second condition also leaves "$_" alone: '_' lies 46 places above '1',
    // far beyond any permitted number of values.
    if (text[i] == '$' && slot < values.size()) {
      // The value goes straight to the output and the loop goes on in the template, so a file name
      // that happens to contain "$2" appears exactly as it is.
      out += *(values.begin() + slot);
      // Skips the digit, which the loop's own step would otherwise copy behind the value. In
      // "Saved as $1" the '$' is at index 9 and the digit at 10; with "cat.png" the result is
      // "Saved as cat.png" and not "Saved as cat.png1".
      ++i;
    } else {
      // Ordinary bytes land here, and so does a '$' that starts no usable slot. Only that one byte
      // is copied; the character after it gets its own turn in the next round.
      out += text[i];
    }
  }
  // The result owns its characters, so it does not depend on the key or the values, which may have
  // been temporaries of the caller.
  return out;
}

// Tells which language the texts for a code will really be in. A known code comes back unchanged,
// an unknown one comes back as "en". This lets a caller compare or mark the language in effect
// without repeating the fallback rule.
std::string_view loc_language(std::string_view code) {
  // The view refers to the entry in loc_languages and not to the argument, so it stays good after
  // the caller's own string is gone.
  return loc_languages[language_row(code)];
}

// Fills a localisation from nothing: first the names of all keys, then the texts of the given
// language. This has to come before the first lookup. For a later change of language
// ums_scr_change_loc alone is enough, since the names are the same in every language.
void ums_scr_loc_text(localisation& loc, std::string_view current_mod) {
  // assign replaces what was there, so a second call starts afresh and does not append the names
  // twice.
  loc.loc_key.assign(loc_keys.begin(), loc_keys.end());
  // The notices follow the general keys. With twelve general keys, the first notice has index 12
  // in the joined list.
  loc.loc_key.insert(loc.loc_key.end(), loc_notice_keys.begin(), loc_notice_keys.end());
  // The gallery keys come last, from index 22 on, after twelve general and ten notice keys. A new
  // group of keys would have to be added at the same place here and in ums_scr_change_loc.
  loc.loc_key.insert(loc.loc_key.end(), loc_gallery_keys.begin(), loc_gallery_keys.end());
  // Leaves the texts to the function that also serves a language change, so there is one place
  // that decides their order.
  ums_scr_change_loc(loc, current_mod);
}

// Replaces all texts with those of another language and leaves the key names untouched. Called on
// a localisation whose names were never loaded, it fills the texts but lookups still find nothing,
// because they go by name. A code without a row loads English.
void ums_scr_change_loc(localisation& loc, std::string_view current_mod) {
  // current_mod is used as a language code here, the same kind of value that language_row compares
  // with loc_languages.
  const texts& row = loc_texts(current_mod);
  // Throws away the previous language's texts in one go. The two inserts below rely on this: they
  // append, and without a fresh start the old texts would keep the front positions and go on being
  // found.
  loc.loc_val.assign(row.begin(), row.end());
  // Each group looks up its row from the same code, so the three always agree on the language.
  const notice_texts& notice = loc_notice_texts(current_mod);
  // The second group, matching the second group of names. "The file is empty" is column 2 of its
  // row and so lands at index 14, where its key stands in loc_key.
  loc.loc_val.insert(loc.loc_val.end(), notice.begin(), notice.end());
  // These texts are loaded with their numbered slots in place; nothing is filled in while loading.
  const gallery_texts& gallery = loc_gallery_texts(current_mod);
  // Completes the list. "Print", column 4 of the gallery row, lands at 12 + 10 + 4 = 26. If this
  // insert and the one before it changed places, each notice key would bring up a gallery text and
  // no error would tell.
  loc.loc_val.insert(loc.loc_val.end(), gallery.begin(), gallery.end());
}

// Returns the text for a key in the loaded language, with each "$_" replaced by the value. A text
// without that slot comes back unchanged whatever the value is. Numbered slots such as "$1" are
// not touched, so the gallery's messages with values belong to loc_gallery_text, while its plain
// labels can be read from here.
std::string ums_get_loc_text(const localisation& loc, std::string_view key,
                             std::string_view value) {
  // Both lengths bound the loop, so a localisation with names but no texts, or the reverse, is
  // never read past its end. Such a lookup simply finds nothing and takes the fallback below.
  for (std::size_t i = 0; i < loc.loc_key.size() && i < loc.loc_val.size(); ++i) {
    // The first match decides. If the same name stood in two groups, the earlier group would hide
    // the later one.
    if (loc.loc_key[i] != key) continue;
    // The replacement works on a copy, so the stored text keeps its "$_" for the next call with
    // another value.
    std::string text = loc.loc_val[i];
    // The search goes on behind the inserted value. With "and $_ more" and "3", the slot is found
    // at 4, the text becomes "and 3 more", and the next search starts at 5 and ends the loop. A
    // value that itself contains "$_" is therefore not replaced again, which would otherwise never
    // come to an end. An empty value just removes the slot.
    for (std::size_t at = text.find("$_"); at != std::string::npos;
         at = text.find("$_", at + value.size()))
      text.replace(at, 2, value);
    // A text that was found is returned even if it is empty; only a missing name leads to the log
    // line.
    return text;
  }
  // The tag is built from the key, so two different missing keys have different tags in the log.
  log_once("loc_key_" + std::string(key), "loc: no text for key \"" + std::string(key) + "\"");
  // The bare key stands in for the text, so the caller always has something to show and needs no
  // error path. The value is not used in this case.
  return std::string(key);
}

}  // namespace px
