/*
 * Holds the Russian interface texts as one constant InterfaceTexts record, the one TextsFor
 * returns for the code "ru". Every entry is a string literal with static storage, so the record's
 * pointers stay valid for the whole run. lSuffixHint is nullptr, so that label keeps having no
 * hint, and neither Hide flag is set. Braced names such as {file}, {reason}, {n} or {w} mark the
 * places the header's comments name for numbers and names. Numbers written out, like 65500, 255,
 * 64, 10000 or 1 GiB, are plain text that nothing replaces.
 */
#include "i18n/interface_texts.h"

namespace framix::i18n {

const InterfaceTexts kRussianTexts = {
    .ApplicationTitle = "Фрамикс",
    .ErrorSaving = "Ошибка при сохранении",
    .OpenWithVerb = "Фрамикс",
    .SavedWithName = "Сохранено под именем",
    .btnOpen = "Открыть фотографию",
    .gbOptions = "Параметры обрезки",
    .chbSaveProporsion = "Сохранять пропорции",
    .chbWithoutScaling = "Без масштабирования",
    .lbWidth = "Ширина",
    .lbHeight = "Высота",
    .rbPixels = "Пиксели",
    .rbInchs = "Дюймы",
    .rbCentimetre = "См",
    .lDPI = "Пикс/дюйм",
    .lbTemplateName = "Название",
    .Edit1 = "Шаблон №0",
    .gbTemplates = "Шаблоны",
    .SpeedButton2Hint = "Добавить в шаблоны",
    .SpeedButton1Hint = "Удалить из шаблонов",
    .SpeedButton3Hint = "Сохранить изменения",
    .lbCompressionQuality = "Качество компресии JPEG",
    .lSuffix = "Суфикс имени рез. файла",
    .lSuffixHint = nullptr,
    .btnSave = "Сохранить обрезанную) фотографию",
    .gbAbout = "О программе",
    .lAboutNameL = "Название:",
    .lAboutNameR = "Фрамикс",
    .lAboutVerL = "Версия:",
    .lAboutDevL = "Разработчик:",
    .lAboutLink = "Перейти на страничку программы",
    .HideAboutLink = false,
    .btnFeedback = "Обратная связь",
    .HideFeedback = false,
    .lNewVer = "Доступна новая версия. Обновить.",
    .sbPrevHint = "Предыдущая фотография папки (PgUp)",
    .sbNextHint = "Следующая фотография папки (PgDn)",
    .btnSaveHint = "Ctrl+S; Ctrl+Enter — сохранить и открыть следующую фотографию папки",

    .lDialogText = "Найдено обновление. Скачать и обновить сейчас?",
    .DialogCaption = "Обновление",
    .CheckBox1 = "Не показывать это сообщение",
    .btnYes = "Да",
    .btnNo = "Нет",

    .NoFrame = "Сначала выделите рамкой часть фотографии.",
    .SizeTooLarge =
        "Фотографию такого размера сохранить нельзя: размер нулевой или слишком большой.",
    .CounterNotKept =
        "Фотография сохранена, но счётчик сохранённых фотографий не удалось записать в файл "
        "настроек.",
    .FieldNeedsNumber = "В поле «{field}» должно быть число.",
    .SuffixNotAllowed = "Суффикс имени файла не может содержать знаки \\ / : * ? \" < > |",
    .TemplateTextTooLong =
        "Название шаблона может быть не длиннее 255 знаков, суффикс — не длиннее 64 знаков.",
    .TooManyTemplates = "Шаблонов уже 10000: больше добавить нельзя.",

    .OpenFailed = "Не удалось открыть «{file}»: {reason}",
    .FileCannotBeRead = "файла нет, он занят другой программой или недоступен для чтения.",
    .FileNotJpeg = "это не фотография JPEG.",
    .FileEmpty = "файл пуст.",
    .FileDamaged = "файл JPEG повреждён.",
    .FileSampleBits = "в нём {bits}-битные отсчёты, а открываются только 8-битные фотографии.",
    .FileCoding = "он сжат без потерь или иерархически, такие файлы не поддерживаются.",
    .FileHeightAfterData =
        "его высота записана после изображения (маркер DNL), такие файлы не поддерживаются.",
    .FileSideTooLong = "его ширина или высота больше 65500 пикселей.",
    .FileComponents =
        "в нём цветовых компонент: {n}; открываются только серые, цветные и CMYK-фотографии.",
    .FileTooManyScans = "в нём больше {n} проходов.",
    .FileTooManyPixels =
        "в нём {w} × {h} пикселей, а открываются фотографии не больше {max} мегапикселей.",
    .FileOutOfMemory = "не хватает памяти для его {w} × {h} пикселей.",
    .FileTooLarge = "файл больше, чем может быть любая фотография (1 ГиБ).",
    .PhotoIncomplete = "Файл обрывается: остаток фотографии серый.",

    .SaveReadOnly = "файл «{file}» только для чтения.",
    .SaveIsFolder = "на месте файла «{file}» — папка с тем же именем.",
    .SaveInUse = "файл «{file}» открыт в другой программе.",
    .SaveNoAccess = "в папку «{folder}» нельзя записывать.",
    .SaveNoFolder = "папки «{folder}» нет.",
    .SaveDiskFull = "диск заполнен.",
    .SaveNoMemory = "не хватает памяти.",

    .SeriesPlace = "{index} / {count}",
    .SeriesCropped = "{place}, обрезана",
    .SeriesNoPrevious = "{place}, раньше нет",
    .SeriesNoNext = "{place}, дальше нет",
    .MenuPrevious = "Предыдущая фотография\tPgUp",
    .MenuNext = "Следующая фотография\tPgDn",
    .MenuFirst = "Первая фотография\tHome",
    .MenuLast = "Последняя фотография\tEnd",
    .MenuSaveAndNext = "Сохранить и дальше\tCtrl+Enter",
    .MenuSaveAs = "Сохранить как...\tCtrl+Shift+S",
    .MenuUndo = "Отменить рамку\tCtrl+Z",
    .MenuRedo = "Вернуть рамку\tCtrl+Y",
    .MenuFrameTravels = "Рамка переходит на следующую фотографию",
    .ReplaceQuestion =
        "«{file}» уже есть.\n\nДа — заменить его.\nНет — оставить оба, новая обрезка "
        "сохранится как «{copy}».\nОтмена — ничего не сохранять.",

    // The batch window.
    .btnBatch = "Пакет фото…",
    .btnBatchHint = "Обрезать сразу много фотографий одним размером",
    .BatchCaption = "Пакетная обрезка",
    .BatchPhotos = "Фотографии: {count}",
    .BatchAddPhotos = "Добавить фото…",
    .BatchAddFolder = "Добавить папку…",
    .BatchRemove = "Убрать",
    .BatchAddFolderTitle = "Папка, фотографии которой добавить",
    .BatchSize = "Размер",
    .BatchSizeMain = "Параметры главного окна",
    .BatchSizeTemplate = "Шаблон",
    .BatchFrame = "Рамка",
    .BatchFrameCentred = "Наибольшая, по центру",
    .BatchFrameRelative = "Как в главном окне",
    .BatchWhere = "Куда сохранять",
    .BatchBeside = "Рядом с фотографией, с суффиксом",
    .BatchInFolder = "В папку:",
    .BatchChooseFolder = "Выбрать…",
    .BatchOutputFolderTitle = "Папка для обрезанных фотографий",
    .BatchExisting = "Если файл уже есть:",
    .BatchNumbered = "сохранить копию с номером",
    .BatchReplace = "заменить его",
    .BatchSkip = "пропустить фото",
    .BatchStart = "Начать",
    .BatchCancel = "Отменить",
    .BatchClose = "Закрыть",
    .BatchOpenFolder = "Открыть папку с результатом",
    .BatchProgress = "Готово {done} из {count}",
    .BatchTimeLeft = "осталось около {time}",
    .BatchCancelling = "Отмена: дожидаемся фотографий, которые уже записываются…",
    .BatchNoPhotos = "Добавьте фотографии в список.",
    .BatchNoOutputFolder = "Выберите папку для обрезанных фотографий.",
    .BatchNoTemplate = "Выберите шаблон.",
    .BatchNoFrame =
        "В главном окне нет рамки: нарисуйте её или выберите наибольшую рамку по центру.",
    .BatchEmptyBox = "Поле «{box}» главного окна должно содержать число.",
    .BatchBusy = "Идёт обработка: перетащите фотографии снова, когда она закончится.",

    .UpdateDownloadFailed = "Не удалось скачать обновление. Попробуйте позже.",
    .UpdateNotVerified =
        "Скачанное обновление не установлено: оно повреждено или не подписано разработчиком "
        "Фрамикса.",
    .UpdateNotNewer = "Скачанное обновление не установлено: оно не новее вашей версии.",
    .UpdateCannotUnpack = "Не удалось распаковать обновление во временную папку.",
    .UpdateCannotStart = "Не удалось запустить новую версию.",
    .UpdateNotReplaced =
        "Обновление не завершено: установленную программу не удалось заменить. Запущена "
        "прежняя версия Фрамикса.",
    .UpdateOldStillRunning =
        "Обновление не завершено: запущенный Фрамикс не закрылся. Закройте его и повторите "
        "обновление.",
    .ReadoutFrame = "Рамка {x}, {y}, {w} × {h}",
    .ReadoutOutput = "→ сохранится {w} × {h} пикс., {scale} %",
    .ReadoutPpi = "{ppi} пикс./дюйм",
    .ReadoutEnlarged = "(!) увеличение: в рамке меньше пикселей",

    .TemplatesBeyondListKept =
        "В файле настроек больше шаблонов, чем 10000 в списке. Остальные сохраняются в файле "
        "без изменений.",
    .lUpdatesOff = "Эта сборка не обновляется",
    .UpdateNotReplacedInUse =
        "Обновление не завершено: программу занимает другой Фрамикс, запущенный из той же "
        "папки. Закройте его и повторите обновление.",

    // The lossless crop and what a crop keeps of the photo's metadata.
    .chbLossless = "Без потерь",
    .lMetadata = "Метаданные",
    .MetadataAll = "Все",
    .MetadataNoPlace = "Без GPS и №",
    .MetadataMinimal = "Минимум",
    .MetadataAllHint =
        "Обрезанная фотография сохраняет все метаданные, в том числе место съёмки (GPS) и серийные "
        "номера",
    .MetadataNoPlaceHint =
        "Обрезанная фотография сохраняет метаданные, кроме места съёмки (GPS) и серийных номеров "
        "камеры и объектива",
    .MetadataMinimalHint =
        "Обрезанная фотография сохраняет только цветовой профиль, ориентацию и разрешение",
    .ReadoutLossless = "без потерь, блоки {w} × {h}",
    .LosslessRefused =
        "Эту фотографию нельзя обрезать без потерь. Ничего не сохранено; снимите флажок «Без "
        "потерь», чтобы сохранить с перекодированием.",
    .PhotoFileChanged =
        "Файл фотографии изменился после того, как она была открыта. Ничего не сохранено; откройте "
        "фотографию снова.",
    // Composing with numbers and guides.
    .sbSwapHint = "Поменять местами ширину и высоту (X)",
    .FrameDialogCaption = "Рамка",
    .FrameDialogExplain = "Рамка в пикселях фотографии",
    .FrameLeft = "Слева",
    .FrameTop = "Сверху",
    .FrameOk = "ОК",
    .FrameCancel = "Отмена",
    .MenuTypedFrame = "Рамка в числах…\tCtrl+E",
    .MenuGuides = "Направляющие: {guide}\tG",
    .GuideNone = "нет",
    .GuideThirds = "правило третей",
    .GuideGolden = "золотое сечение",
    .GuideDiagonals = "диагонали",
    .GuideCentre = "центр",
    .DeleteTemplateQuestion = "Удалить шаблон «{name}»?",
    .cbLanguageHint = "Язык интерфейса",
    .ReadyPrint = "Фото",
    .ReadyPassport = "Паспорт 35 × 45 мм",
    .ReadyScreen = "Экран",
    .ReadyPortrait = "Соцсети, портрет",
    .ReadySquare = "Соцсети, квадрат",
    .ReadyRatio = "Без масштабирования",
    .BatchSaved = "{photo}: сохранено как «{file}»",
    .BatchSkipped = "{photo}: пропущено, «{file}» уже есть",
    .BatchCancelled = "{photo}: отменено",
    .BatchFailed = "{photo}: {reason}",
    .BatchSummary = "Сохранено: {saved}. С ошибкой: {failed}. Пропущено: {skipped}.",
    .MenuTurnLeft = "Повернуть влево\tCtrl+L",
    .MenuTurnRight = "Повернуть вправо\tCtrl+R",
    .MenuFlipHorizontal = "Отразить слева направо\tCtrl+Shift+H",
    .MenuFlipVertical = "Отразить сверху вниз\tCtrl+Shift+V",
    .TurnNoMemory = "Не хватает памяти, чтобы повернуть фотографию.",
    .StraightenCaption = "Выравнивание",
    .StraightenExplain =
        "Повернуть фотографию на угол в градусах (от -45 до 45; больше нуля — по часовой стрелке):",
    .MenuStraighten = "Выровнять…\tCtrl+T",
    .ReadoutStraightened = "поворот {angle}°",
};

}  // namespace framix::i18n
