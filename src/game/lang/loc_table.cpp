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
constexpr std::array<gallery_texts, loc_language_count> gallery_table = {{
    // ru
    {"Галерея", "Здесь появятся картинки, которые раскрасит ваш ребёнок.", "Сохранить картинку",
     "Сохранить все", "Печать", "Раскраска", "ещё не раскрашена", "раскрашена"},
    // en
    {"Gallery", "The pictures your child colours will appear here.", "Save picture", "Save all",
     "Print", "Colouring page", "not coloured yet", "coloured"},
    // ar
    {"المعرض", "ستظهر هنا الصور التي يلوّنها طفلك.", "حفظ الصورة", "حفظ الكل", "طباعة",
     "صفحة تلوين", "لم تُلوَّن بعد", "ملوّنة"},
    // de
    {"Galerie", "Hier erscheinen die Bilder, die Ihr Kind ausmalt.", "Bild speichern",
     "Alle speichern", "Drucken", "Ausmalbild", "noch nicht ausgemalt", "ausgemalt"},
    // es
    {"Galería", "Aquí aparecerán los dibujos que coloree tu hijo.", "Guardar dibujo",
     "Guardar todos", "Imprimir", "Página para colorear", "aún sin colorear", "coloreado"},
    // fa
    {"گالری", "نقاشی\u200cهایی که فرزندتان رنگ می\u200cکند اینجا نشان داده می\u200cشوند.",
     "ذخیرهٔ تصویر", "ذخیرهٔ همه", "چاپ", "صفحهٔ رنگ\u200cآمیزی", "هنوز رنگ نشده", "رنگ\u200cشده"},
    // fr
    {"Galerie", "Les dessins que votre enfant colorie apparaîtront ici.", "Enregistrer le dessin",
     "Tout enregistrer", "Imprimer", "Page à colorier", "pas encore colorié", "colorié"},
    // he
    {"גלריה", "כאן יופיעו התמונות שהילד שלכם צובע.", "שמירת התמונה", "שמירת הכול", "הדפסה",
     "דף צביעה", "עוד לא נצבע", "נצבע"},
    // hi
    {"गैलरी", "आपका बच्चा जो चित्र रंगेगा, वे यहाँ दिखेंगे।", "चित्र सहेजें", "सभी सहेजें",
     "प्रिंट करें", "रंग भरने का पन्ना", "अभी रंगा नहीं गया", "रंगा गया"},
    // id
    {"Galeri", "Gambar yang diwarnai anak Anda akan muncul di sini.", "Simpan gambar",
     "Simpan semua", "Cetak", "Halaman mewarnai", "belum diwarnai", "sudah diwarnai"},
    // it
    {"Galleria", "Qui compariranno i disegni colorati dal tuo bambino.", "Salva disegno",
     "Salva tutti", "Stampa", "Pagina da colorare", "non ancora colorato", "colorato"},
    // ja
    {"ギャラリー", "お子さまがぬった絵がここに表示されます。", "絵を保存", "すべて保存", "印刷",
     "ぬりえページ", "まだぬっていません", "ぬりました"},
    // ko
    {"갤러리", "아이가 색칠한 그림이 여기에 나타납니다.", "그림 저장", "모두 저장", "인쇄",
     "색칠 도안", "아직 색칠하지 않음", "색칠함"},
    // nl
    {"Galerij", "Hier verschijnen de tekeningen die je kind kleurt.", "Tekening opslaan",
     "Alles opslaan", "Afdrukken", "Kleurplaat", "nog niet gekleurd", "gekleurd"},
    // pl
    {"Galeria", "Tutaj pojawią się obrazki pokolorowane przez dziecko.", "Zapisz obrazek",
     "Zapisz wszystkie", "Drukuj", "Kolorowanka", "jeszcze niepokolorowany", "pokolorowany"},
    // pt
    {"Galeria", "Aqui vão aparecer os desenhos que o seu filho pintar.", "Guardar desenho",
     "Guardar todos", "Imprimir", "Página para pintar", "ainda por pintar", "pintado"},
    // ro
    {"Galerie", "Aici vor apărea desenele colorate de copilul tău.", "Salvează desenul",
     "Salvează tot", "Tipărește", "Pagină de colorat", "încă necolorat", "colorat"},
    // th
    {"แกลเลอรี", "ภาพที่ลูกของคุณระบายสีจะปรากฏที่นี่", "บันทึกภาพ", "บันทึกทั้งหมด", "พิมพ์",
     "หน้าระบายสี", "ยังไม่ได้ระบายสี", "ระบายสีแล้ว"},
    // tr
    {"Galeri", "Çocuğunuzun boyadığı resimler burada görünecek.", "Resmi kaydet", "Tümünü kaydet",
     "Yazdır", "Boyama sayfası", "henüz boyanmadı", "boyandı"},
    // uk
    {"Галерея", "Тут з’являться малюнки, які розфарбує ваша дитина.", "Зберегти малюнок",
     "Зберегти всі", "Друк", "Розмальовка", "ще не розфарбовано", "розфарбовано"},
    // vi
    {"Bộ sưu tập", "Những bức tranh con bạn tô sẽ hiện ở đây.", "Lưu tranh", "Lưu tất cả", "In",
     "Trang tô màu", "chưa tô màu", "đã tô màu"},
    // zh
    {"画廊", "孩子涂色的图画会显示在这里。", "保存图画", "全部保存", "打印", "涂色页", "还没有涂色",
     "已涂色"},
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

const std::array<std::string_view, loc_notice_key_count>& loc_notice_texts(std::string_view code) {
  return notice_table[language_row(code)];
}

const std::array<std::string_view, loc_gallery_key_count>& loc_gallery_texts(std::string_view code) {
  return gallery_table[language_row(code)];
}

std::string_view loc_language(std::string_view code) {
  return loc_languages[language_row(code)];
}

void ums_scr_loc_text(localisation& loc, std::string_view current_mod) {
  loc.loc_key.assign(loc_keys.begin(), loc_keys.end());
  loc.loc_key.insert(loc.loc_key.end(), loc_notice_keys.begin(), loc_notice_keys.end());
  loc.loc_key.insert(loc.loc_key.end(), loc_gallery_keys.begin(), loc_gallery_keys.end());
  ums_scr_change_loc(loc, current_mod);
}

void ums_scr_change_loc(localisation& loc, std::string_view current_mod) {
  const texts& row = loc_texts(current_mod);
  loc.loc_val.assign(row.begin(), row.end());
  const notice_texts& notice = loc_notice_texts(current_mod);
  loc.loc_val.insert(loc.loc_val.end(), notice.begin(), notice.end());
  const gallery_texts& gallery = loc_gallery_texts(current_mod);
  loc.loc_val.insert(loc.loc_val.end(), gallery.begin(), gallery.end());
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
