/*
 * Holds the wording of the house ads as constant tables, one text per language in each row, and
 * hands out one language's column as a filled ads::HouseAdTexts. The language index is first
 * brought into range and then used on every table, so all texts of one result share a language.
 * Features and slogans are lists of such rows, walked in table order. Nothing is kept between
 * calls, so after a change of language the caller has to ask again.
 */
#include "localization/HouseAdLanguages.h"

#include <array>
#include <string>

#include "localization/AllLanguages.h"

namespace {

using Entry = std::array<const char*, AllLanguages::languageCount>;

// Column of SA in EN RU FR DE ES PT SA, counting from 0. It has to agree with
// AllLanguages::kArabic, or a shift of the columns would turn the wrong language right to left.
constexpr int kArabic = 6;

// Two columns per line, read across and then down, so French, column 2, opens the second line. A
// lost comma would join two neighbouring literals, move every later language one column left and
// leave a null pointer in the last, all without a compile error.
constexpr Entry kSubtitle = {
    "Run. Dodge. Fly.",        "Беги. Уворачивайся. Лети.",
    "Cours. Esquive. Vole.",   "Lauf. Weich aus. Flieg.",
    "Corre. Esquiva. Vuela.",  "Corra. Desvie. Voe.",
    "اركض. تفادَ. حلّق.",        "走れ。よけろ。飛べ。",
    "달리고, 피하고, 날아라.", "奔跑。闪避。飞翔。",
    "Chạy. Né. Bay.",
};

// The first index is the feature and the second the language: kFeatures[1][3] is the German
// hoverboard line. The 5 is written by hand, so a sixth feature needs it raised, while a count
// above the rows given would leave rows of null pointers.
constexpr std::array<Entry, 5> kFeatures = {{
    {
        "Three lanes, one endless track: how far can you run?",
        "Три полосы, бесконечная трасса: как далеко ты убежишь?",
        "Trois voies, une piste sans fin : jusqu'où iras-tu ?",
        "Drei Spuren, eine endlose Strecke: Wie weit kommst du?",
        "Tres carriles, una pista sin fin: ¿hasta dónde llegarás?",
        "Três faixas, uma pista sem fim: até onde você vai?",
        "ثلاثة مسارات وطريق بلا نهاية: إلى أي مدى ستركض؟",
        "3つのレーン、終わりのないコース。どこまで走れる？",
        "세 개의 레인, 끝없는 트랙. 얼마나 멀리 달릴 수 있을까?",
        "三条跑道，一条无尽赛道：你能跑多远？",
        "Ba làn đường, một đường chạy bất tận: bạn chạy được bao xa?",
    },
    {
        "Hoverboards carry you through one crash",
        "Ховерборд спасёт тебя от одного столкновения",
        "L'hoverboard te protège d'une chute",
        "Ein Hoverboard rettet dich vor einem Sturz",
        "El hoverboard te salva de un choque",
        "O hoverboard salva você de uma batida",
        "لوح التزلج الطائر ينقذك من اصطدام واحد",
        "ホバーボードが1回の衝突から守ってくれる",
        "호버보드가 한 번의 충돌을 막아 줍니다",
        "悬浮滑板帮你挡住一次撞击",
        "Ván trượt giúp bạn vượt qua một lần va chạm",
    },
    {
        "Jetpacks, magnets and super sneakers",
        "Реактивные ранцы, магниты и суперкроссовки",
        "Jetpacks, aimants et super baskets",
        "Jetpacks, Magnete und Superschuhe",
        "Jetpacks, imanes y superzapatillas",
        "Jetpacks, ímãs e supertênis",
        "حقائب نفاثة ومغناطيس وأحذية خارقة",
        "ジェットパック、マグネット、スーパースニーカー",
        "제트팩, 자석, 슈퍼 운동화",
        "喷气背包、磁铁和超级跑鞋",
        "Ba lô phản lực, nam châm và giày siêu tốc",
    },
    {
        "Race a friend in a two-player room",
        "Соревнуйся с другом вдвоём",
        "Défie un ami dans une course à deux",
        "Renne gegen einen Freund im Zweierraum",
        "Compite con un amigo en una sala para dos",
        "Corra contra um amigo numa sala para dois",
        "سابق صديقك في غرفة لاعبَين",
        "2人用ルームで友だちとレース",
        "2인용 방에서 친구와 경주하세요",
        "在双人房间里和好友赛跑",
        "Đua cùng bạn bè trong phòng hai người",
    },
    {
        "New missions and a challenge word every day",
        "Новые задания и слово-испытание каждый день",
        "De nouvelles missions et un mot défi chaque jour",
        "Jeden Tag neue Missionen und ein Wort als Herausforderung",
        "Nuevas misiones y una palabra reto cada día",
        "Novas missões e uma palavra desafio todo dia",
        "مهام جديدة وكلمة تحدٍّ كل يوم",
        "毎日新しいミッションとチャレンジワード",
        "매일 새로운 미션과 도전 단어",
        "每天都有新任务和挑战单词",
        "Nhiệm vụ mới và từ thử thách mỗi ngày",
    },
}};

constexpr Entry kFooter = {
    "Free to play on the menu, right behind this page", "Играй бесплатно: меню прямо за этой страницей",
    "Gratuit, le menu est juste derrière cette page",   "Kostenlos spielen: das Menü liegt direkt dahinter",
    "Gratis: el menú está justo detrás de esta página", "Grátis: o menu está logo atrás desta página",
    "العب مجانًا، القائمة خلف هذه الصفحة مباشرة",        "無料で遊べる。メニューはこのページのすぐ後ろ",
    "무료로 즐기세요. 메뉴는 이 페이지 바로 뒤에",      "免费畅玩，菜单就在这一页后面",
    "Chơi miễn phí, trình đơn ngay sau trang này",
};

constexpr Entry kVideoNote = {
    "Close early and the reward is lost",
    "Закроешь раньше — награда пропадёт",
    "Fermer trop tôt fait perdre la récompense",
    "Wer früher schließt, verliert die Belohnung",
    "Si cierras antes, pierdes la recompensa",
    "Fechar antes faz perder a recompensa",
    "إذا أغلقت مبكرًا تضيع المكافأة",
    "途中で閉じると報酬はもらえません",
    "일찍 닫으면 보상을 받을 수 없어요",
    "提前关闭将失去奖励",
    "Đóng sớm sẽ mất phần thưởng",
};

// Four columns per line here, so Japanese, column 7, ends the second line. {n} marks the place of
// the seconds and is passed on unfilled. Each translation must keep it as written, though it may
// stand anywhere; in Korean it comes first.
constexpr Entry kRewardIn = {
    "Reward in {n} s",     "Награда через {n} с", "Récompense dans {n} s",    "Belohnung in {n} s",
    "Recompensa en {n} s", "Recompensa em {n} s", "المكافأة بعد {n} ث",       "報酬まであと{n}秒",
    "{n}초 후 보상",       "{n} 秒后获得奖励",    "Nhận thưởng sau {n} giây",
};

// The ✕ is part of the text, so the font the caller sets needs that glyph besides the letters of
// the language.
constexpr Entry kRewardEarned = {
    "Reward earned! Close with ✕",
    "Награда получена! Закрой ✕",
    "Récompense gagnée ! Ferme avec ✕",
    "Belohnung verdient! Schließen mit ✕",
    "¡Recompensa ganada! Cierra con ✕",
    "Recompensa ganha! Feche com ✕",
    "حصلت على المكافأة! أغلق بـ ✕",
    "報酬ゲット！✕で閉じる",
    "보상 획득! ✕로 닫기",
    "已获得奖励！点 ✕ 关闭",
    "Đã nhận thưởng! Đóng bằng ✕",
};

// Rows are slogans and columns are languages, as in kFeatures. The game's name is typed into the
// first slogan and not taken from AllLanguages::gameName, so a new name has to be changed here in
// eleven places too.
constexpr std::array<Entry, 3> kSlogans = {{
    {
        "Kestrovan Dash: new boards in the shop!",
        "Kestrovan Dash: новые доски в магазине!",
        "Kestrovan Dash : nouvelles planches en boutique !",
        "Kestrovan Dash: neue Boards im Shop!",
        "Kestrovan Dash: ¡tablas nuevas en la tienda!",
        "Kestrovan Dash: pranchas novas na loja!",
        "Kestrovan Dash: ألواح جديدة في المتجر!",
        "Kestrovan Dash：ショップに新しいボード！",
        "Kestrovan Dash: 상점에 새 보드 입고!",
        "Kestrovan Dash：商店上新滑板！",
        "Kestrovan Dash: ván mới trong cửa hàng!",
    },
    {
        "Watch a video for a free key",
        "Посмотри видео и получи ключ",
        "Regarde une vidéo pour une clé gratuite",
        "Sieh ein Video für einen Gratisschlüssel",
        "Mira un vídeo y gana una llave gratis",
        "Assista a um vídeo e ganhe uma chave",
        "شاهد فيديو واحصل على مفتاح مجاني",
        "動画を見てカギを無料でゲット",
        "동영상을 보고 무료 열쇠를 받으세요",
        "看视频免费领钥匙",
        "Xem video để nhận chìa khóa miễn phí",
    },
    {
        "Beat your friends' best runs",
        "Побей рекорды своих друзей",
        "Bats les records de tes amis",
        "Schlag die Bestläufe deiner Freunde",
        "Supera las mejores carreras de tus amigos",
        "Supere as melhores corridas dos amigos",
        "تفوّق على أفضل جولات أصدقائك",
        "友だちのベスト記録を超えよう",
        "친구들의 최고 기록을 깨 보세요",
        "超越好友的最佳成绩",
        "Vượt qua kỷ lục của bạn bè",
    },
}};

// The six and the nine are part of each sentence, as words or as digits, so a change in the number
// of runners or boards means editing all eleven lines.
constexpr Entry kNativeText = {
    "Six runners and nine hoverboards to unlock",
    "Шесть бегунов и девять ховербордов",
    "Six coureurs et neuf hoverboards à débloquer",
    "Sechs Läufer und neun Hoverboards zum Freischalten",
    "Seis corredores y nueve hoverboards por desbloquear",
    "Seis corredores e nove hoverboards para liberar",
    "ستة عدّائين وتسعة ألواح طائرة لفتحها",
    "6人のランナーと9つのホバーボードを解放",
    "러너 6명과 호버보드 9개를 잠금 해제",
    "六位跑者和九块悬浮滑板等你解锁",
    "Sáu nhân vật và chín ván trượt để mở khóa",
};

}  // namespace

ads::HouseAdTexts HouseAdTextsIn(int indexLanguage) {
    // Both bounds are tested before the cast, since -1 as std::size_t would become a huge index.
    // So -1 and 11 give column 0, English, while 10 still gives Vietnamese.
    const std::size_t i =
        indexLanguage >= 0 && indexLanguage < AllLanguages::languageCount ? std::size_t(indexLanguage) : 0;
    ads::HouseAdTexts t;
    // Taken from the corrected i and not from the argument, so an index that falls back to English
    // also gets the left-to-right layout.
    t.rightToLeft = i == kArabic;
    t.subtitle = kSubtitle[i];
    for (const Entry& feature : kFeatures)
        t.features.emplace_back(feature[i]);
    t.footer = kFooter[i];
    t.videoNote = kVideoNote[i];
    t.rewardIn = kRewardIn[i];
    t.rewardEarned = kRewardEarned[i];
    for (const Entry& slogan : kSlogans)
        t.slogans.emplace_back(slogan[i]);
    t.nativeText = kNativeText[i];
    return t;
}
