#include "storage/uKeys.h"

#include "util/Exceptions.h"

#include <QLocale>
#include <QStringBuilder>
#include <cmath>
#include <limits>

namespace {

const QString kIndent = QStringLiteral("      ");

bool IsIntegerType(int id) {
  switch (id) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return true;
  default:
    return false;
  }
}

bool IsFloatType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// Text of a value: booleans as "True"/"False", floats in the general format of the locale, anything else as Qt
// converts it to text; an empty value is the empty text.
QString VariantText(const QVariant& value) {
  if (!value.isValid())
    return QString();
  const int id = value.typeId();
  if (id == QMetaType::Bool)
    return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (IsFloatType(id))
    return TIniKey::FormatFloat(value.toDouble());
  if (id == QMetaType::QString)
    return value.toString();
  return value.toString();
}

bool ParseInt(const QString& text, int& out) {
  bool ok = false;
  out = text.toInt(&ok, 10);
  return ok;
}

// Numbers in the locale's format: its decimal separator, no group separators.
bool ParseFloat(const QString& text, double& out) {
  if (text.compare(QLatin1StringView("NAN"), Qt::CaseInsensitive) == 0) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (text.compare(QLatin1StringView("INF"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1StringView("+INF"), Qt::CaseInsensitive) == 0) {
    out = std::numeric_limits<double>::infinity();
    return true;
  }
  if (text.compare(QLatin1StringView("-INF"), Qt::CaseInsensitive) == 0) {
    out = -std::numeric_limits<double>::infinity();
    return true;
  }
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  out = locale.toDouble(text, &ok);
  return ok;
}

// "True"/"False" in any letter case, or a number (non-zero is true).
bool ParseBool(const QString& text, bool& out) {
  if (text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0) {
    out = true;
    return true;
  }
  if (text.compare(QLatin1StringView("False"), Qt::CaseInsensitive) == 0) {
    out = false;
    return true;
  }
  int integer = 0;
  if (ParseInt(text, integer)) {
    out = integer != 0;
    return true;
  }
  double number = 0;
  if (ParseFloat(text, number) && !std::isnan(number)) {
    out = number != 0;
    return true;
  }
  return false;
}

QString NotValid(const QString& text, TKeyType type) {
  switch (type) {
  case ktInt:
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
  case ktBool:
    return QStringLiteral("'%1' is not a valid boolean value").arg(text);
  default:
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
  }
}

// Normalize without raising: false when the value does not fit the type.
bool TryNormalize(const QVariant& value, TKeyType type, QVariant& out) {
  const int id = value.typeId();
  switch (type) {
  case ktInt: {
    if (!value.isValid()) {
      out = 0;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool() ? 1 : 0;
      return true;
    }
    if (IsIntegerType(id)) {
      if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const qulonglong v = value.toULongLong();
        if (v > static_cast<qulonglong>(std::numeric_limits<int>::max()))
          return false;
        out = static_cast<int>(v);
        return true;
      }
      const qlonglong v = value.toLongLong();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
      out = static_cast<int>(v);
      return true;
    }
    if (IsFloatType(id)) {
      // Rounds half to even, the way the value of a float variant becomes an integer.
      const double v = std::nearbyint(value.toDouble());
      if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
        return false;
      out = static_cast<int>(v);
      return true;
    }
    int v = 0;
    if (!ParseInt(VariantText(value).trimmed(), v))
      return false;
    out = v;
    return true;
  }
  case ktBool: {
    if (!value.isValid()) {
      out = false;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool();
      return true;
    }
    if (IsIntegerType(id) || IsFloatType(id)) {
      out = value.toDouble() != 0;
      return true;
    }
    bool v = false;
    if (!ParseBool(VariantText(value).trimmed(), v))
      return false;
    out = v;
    return true;
  }
  case ktFloat: {
    if (!value.isValid()) {
      out = 0.0;
      return true;
    }
    if (id == QMetaType::Bool) {
      out = value.toBool() ? 1.0 : 0.0;
      return true;
    }
    if (IsIntegerType(id) || IsFloatType(id)) {
      out = value.toDouble();
      return true;
    }
    const QString text = VariantText(value).trimmed();
    double v = 0;
    bool ok = ParseFloat(text, v);
    if (!ok) // a caller's own text in the program's notation ("2.5") is taken as well
      v = text.toDouble(&ok);
    if (!ok)
      return false;
    out = v;
    return true;
  }
  case ktString:
    out = VariantText(value);
    return true;
  case ktMult:
  case ktUnknow:
    break;
  }
  out = value;
  return true;
}

} // namespace

QString KeyTypeWord(TKeyType aType) {
  switch (aType) {
  case ktInt:
    return QStringLiteral("Integer");
  case ktString:
    return QStringLiteral("String");
  case ktBool:
    return QStringLiteral("Boolean");
  case ktFloat:
    return QStringLiteral("Float");
  case ktMult:
    return QStringLiteral("Mult");
  case ktUnknow:
    break;
  }
  return QStringLiteral("Desconhecido");
}

TKeyType KeyTypeOfWord(const QString& aWord) {
  static const struct {
    QLatin1StringView Word;
    TKeyType Type;
  } kWords[] = {{QLatin1StringView("STRING"), ktString},
                {QLatin1StringView("FLOAT"), ktFloat},
                {QLatin1StringView("INTEGER"), ktInt},
                {QLatin1StringView("MULT"), ktMult},
                {QLatin1StringView("BOOLEAN"), ktBool}};
  for (const auto& w : kWords)
    if (aWord.compare(w.Word, Qt::CaseInsensitive) == 0)
      return w.Type;
  return ktUnknow;
}

// ---- TIniKey ----

TIniKey::TIniKey(TKeyType aType) : FNome(QStringLiteral("None")), FValue(0), FType(aType) {}

TIniKey::~TIniKey() = default;

void TIniKey::p_Nome(const QString& aNome) {
  const bool renamed = FOwner && TIniKeys::Fold(aNome) != TIniKeys::Fold(FNome);
  FNome = aNome;
  if (renamed)
    FOwner->Reindex();
}

QString TIniKey::AsString() const { return VariantText(FValue).trimmed(); }

bool TIniKey::AsBool() const {
  switch (FType) {
  case ktInt:
    return AsString() == QLatin1StringView("1");
  case ktString:
    return AsString() == QLatin1StringView("True");
  case ktBool: {
    const QString text = AsString();
    return text == QLatin1StringView("True") || text == QLatin1StringView("1");
  }
  default:
    return false;
  }
}

int TIniKey::AsInt() const {
  switch (FType) {
  case ktInt: {
    QVariant value;
    return TryNormalize(FValue, ktInt, value) ? value.toInt() : -1;
  }
  case ktString: {
    int value = 0;
    return ParseInt(AsString(), value) ? value : -1;
  }
  case ktBool:
    return AsString() == QLatin1StringView("True") ? 1 : 0;
  default:
    return -1;
  }
}

double TIniKey::AsFloat() const {
  switch (FType) {
  case ktString: {
    double value = 0;
    return ParseFloat(AsString(), value) ? value : 0.0;
  }
  case ktFloat: {
    QVariant value;
    return TryNormalize(FValue, ktFloat, value) ? value.toDouble() : 0.0;
  }
  default:
    return 0.0;
  }
}

QVariant TIniKey::GetValue() const {
  if (FType == ktMult || FType == ktUnknow)
    return QStringLiteral("Vazio");
  return FValue;
}

QVariant TIniKey::Normalize(const QVariant& aValue, TKeyType aType) {
  QVariant out;
  if (!TryNormalize(aValue, aType, out))
    throw Util::EConvertError(NotValid(VariantText(aValue), aType));
  return out;
}

QVariant TIniKey::ParseValue(const QString& aText, TKeyType aType) {
  switch (aType) {
  case ktInt: {
    int value = 0;
    if (!ParseInt(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  case ktBool: {
    bool value = false;
    if (!ParseBool(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  case ktFloat: {
    double value = 0;
    if (!ParseFloat(aText, value))
      throw Util::EConvertError(NotValid(aText, aType));
    return value;
  }
  default:
    return aText;
  }
}

QString TIniKey::FormatFloat(double aValue) {
  if (std::isnan(aValue))
    return QStringLiteral("NAN");
  if (std::isinf(aValue))
    return aValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (aValue == 0)
    return QStringLiteral("0");
  const QLocale locale;
  const QString point = locale.decimalPoint();
  // 15 significant digits: one before the point and 14 after it in scientific notation.
  const QString scientific = QString::number(std::fabs(aValue), 'e', 14);
  const qsizetype e = scientific.indexOf(QLatin1Char('e'));
  const int exponent = QStringView(scientific).sliced(e + 1).toInt();
  QString digits = scientific.left(1) + scientific.mid(2, e - 2);
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
    digits.chop(1);
  QString text = aValue < 0 ? locale.negativeSign() : QString();
  if (exponent >= 15 || exponent < -5) {
    text += digits.left(1);
    if (digits.size() > 1)
      text += point + digits.mid(1);
    text += QLatin1Char('E') + QString::number(exponent);
  } else if (exponent >= 0) {
    const QString whole = digits.left(exponent + 1);
    text += whole + QString(exponent + 1 - whole.size(), QLatin1Char('0'));
    if (digits.size() > exponent + 1)
      text += point + digits.mid(exponent + 1);
  } else {
    text += QLatin1Char('0') + point + QString(-exponent - 1, QLatin1Char('0')) + digits;
  }
  return text;
}

QString TIniKey::ValueLine() const {
  switch (FType) {
  case ktInt:
    return QString::number(Normalize(FValue, ktInt).toInt());
  case ktBool:
    return Normalize(FValue, ktBool).toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case ktFloat:
    return FormatFloat(Normalize(FValue, ktFloat).toDouble());
  default:
    return AsString();
  }
}

void TIniKey::AppendBody(QStringList& aLines) const {
  // The scalar line first: a value that does not fit its type raises before anything is appended.
  const bool scalar = FType != ktMult && FType != ktUnknow;
  const QString value = scalar ? ValueLine() : QString();
  aLines.append(QStringLiteral("    <Key Nome=\"") % FNome % QStringLiteral("\" Tipo=\"") % KeyTypeWord(FType) %
                QStringLiteral("\">"));
  if (FType == ktMult) {
    for (const QString& item : FValueMult)
      aLines.append(kIndent % item.trimmed());
  } else {
    aLines.append(kIndent % value);
  }
  aLines.append(QStringLiteral("    </key>"));
}

void TIniKey::GetBody() {
  QStringList lines;
  AppendBody(lines);
  FBody = lines;
}
