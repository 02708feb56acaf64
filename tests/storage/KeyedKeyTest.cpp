// Values of a key: the typed readings, the general float format under the locale, and conversion of values
// given to a write.

#include "storage/uManager.h"
#include "tests/support/QuorvelTest.h"
#include "util/Exceptions.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

using TestSupport::QuorvelTest;

// Checks how a key's value passes between its typed form and its text. Normalize converts a value
// handed to a write and ParseValue converts text; both raise EConvertError on what they cannot
// convert, while the As... readings of an instance fall back on a default. Float text depends on
// the default QLocale, which is process-wide, so each test starts under the C locale and the
// system one is set afterwards.
class KeyedKeyTest : public QuorvelTest {
protected:
  void SetUp() override {
    QuorvelTest::SetUp();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    QuorvelTest::TearDown();
  }
  // Normalizes before storing, so the readings meet a value of the key's type. p_Value alone does
  // not check the type.
  static std::unique_ptr<TIniKey> Key(TKeyType type, const QVariant& value) {
    auto key = std::make_unique<TIniKey>(type);
    key->p_Value(TIniKey::Normalize(value, type));
    return key;
  }
};

// A reading that does not fit gives -1 for the integer or 0 for the float, not an error. An
// integer key holding 7 reads as false and as 0.0, whereas the text 42 gives both numbers.
TEST_F(KeyedKeyTest, TypedReadingsFollowTheKeyType) {
  const struct {
    TKeyType Type;
    QVariant Value;
    const char* String;
    bool Bool;
    int Int;
    double Float;
  } cases[] = {
      {ktInt, 1, "1", true, 1, 0},
      {ktInt, 7, "7", false, 7, 0},
      {ktString, " True ", "True", true, -1, 0},
      {ktString, "true", "true", false, -1, 0}, // exact comparisons
      {ktString, "42", "42", false, 42, 42},
      {ktString, "2.5", "2.5", false, -1, 2.5},
      {ktString, "abc", "abc", false, -1, 0},
      {ktBool, true, "True", true, 1, 0},
      {ktBool, false, "False", false, 0, 0},
      {ktFloat, 2.5, "2.5", false, -1, 2.5},
  };
  for (const auto& c : cases) {
    const auto key = Key(c.Type, c.Value);
    SCOPED_TRACE(c.String);
    EXPECT_EQ(key->AsString(), c.String);
    EXPECT_EQ(key->AsBool(), c.Bool);
    EXPECT_EQ(key->AsInt(), c.Int);
    EXPECT_DOUBLE_EQ(key->AsFloat(), c.Float);
  }
  TIniKey fresh(ktMult);
  EXPECT_EQ(fresh.p_Nome(), "None");
  EXPECT_EQ(fresh.p_Value(), QVariant(0));
  EXPECT_EQ(fresh.GetValue(), QVariant("Vazio"));
  EXPECT_EQ(fresh.AsInt(), -1);
  EXPECT_FALSE(fresh.AsBool());
  EXPECT_EQ(TIniKey(ktUnknow).GetValue(), QVariant("Vazio"));
}

// Rounding to fifteen significant digits turns 0.1 + 0.2 into 0.3. The exponent form starts where
// more than fifteen digits would stand before the point, so 123456789012345 stays plain and 1e15
// does not; 0.00001 is still plain, 1.25e-6 is not.
TEST_F(KeyedKeyTest, FloatsUseTheGeneralFormatWithFifteenDigits) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {100, "100"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.00001, "0.00001"},
      {1.25e-6, "1.25E-6"},
      {0.1 + 0.2, "0.3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TIniKey::FormatFloat(c.Value), c.Text);
    // Compared with the text's own value, not with c.Value: a third cut to fifteen digits lies
    // further from 1.0 / 3 than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(TIniKey::ParseValue(QString(c.Text), ktFloat).toDouble(), std::stod(c.Text)) << c.Text;
  }
}

TEST_F(KeyedKeyTest, FloatsFollowTheLocaleDecimalSeparator) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  const QString folder = TempPath("d/x").chopped(2);
  {
    TIniManager doc(folder, "Doc", ".iniEx");
    doc.WriteKey("S", "F", 1234.5, ktFloat, "None");
    doc.Save("");
    // The locale supplies the comma, but no thousands separator is written: 1234,5 and not
    // 1.234,5.
    EXPECT_TRUE(doc.p_Body().contains("      1234,5"));
  }
  TIniManager again(folder, "Doc", ".iniEx");
  EXPECT_DOUBLE_EQ(again.ReadKey("S", "F", "None")->AsFloat(), 1234.5);
  // A file written under another locale does not convert.
  EXPECT_THROW(TIniKey::ParseValue(u"1.5", ktFloat), Util::EConvertError);
}

TEST_F(KeyedKeyTest, WrittenValuesConvertToTheKeyTypeOrRaise) {
  const struct {
    QVariant Value;
    TKeyType Type;
    QVariant Result; // invalid: raises a conversion error
  } cases[] = {
      {"  12 ", ktInt, 12},
      {2.5, ktInt, 2}, // halves round to even
      {3.5, ktInt, 4},
      {true, ktInt, 1},
      {qlonglong(1) << 40, ktInt, QVariant()},
      {"doze", ktInt, QVariant()},
      {"FALSE", ktBool, false},
      {"3", ktBool, true},
      {0, ktBool, false},
      {"talvez", ktBool, QVariant()},
      {"2.5", ktFloat, 2.5},
      {7, ktFloat, 7.0},
      {"x", ktFloat, QVariant()},
      {42, ktString, "42"},
      {true, ktString, "True"},
      {QVariant(), ktString, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value.toString().toStdString());
    if (!c.Result.isValid()) {
      EXPECT_THROW(TIniKey::Normalize(c.Value, c.Type), Util::EConvertError);
      continue;
    }
    const QVariant result = TIniKey::Normalize(c.Value, c.Type);
    EXPECT_EQ(result, c.Result);
    // QVariant compares numbers across types, so an int 7 would equal the expected 7.0; the type
    // check shows that a float key received a double.
    EXPECT_EQ(result.typeId(), c.Result.typeId());
  }
  // A value set by hand that does not fit the type fails the text, not the program.
  TIniKey key(ktInt);
  key.p_Value("abc");
  EXPECT_THROW(key.GetBody(), Util::EConvertError);
  EXPECT_EQ(key.AsInt(), -1);
}

// Both integer limits are accepted, and one above the maximum raises instead of wrapping. A
// boolean also takes a number, nonzero being true, so 2.5 gives true; nan raises there although a
// float key accepts it.
TEST_F(KeyedKeyTest, ValueLinesReadByTheirTypeOrRaise) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char16_t* Text;
    TKeyType Type;
    QVariant Result; // invalid: raises a conversion error
  } cases[] = {
      {u"2147483647", ktInt, 2147483647},
      {u"-2147483648", ktInt, int(-2147483647 - 1)},
      {u"2147483648", ktInt, QVariant()},
      {u"+7", ktInt, 7},
      {u"-007", ktInt, -7},
      {u"-", ktInt, QVariant()},
      {u"12a", ktInt, QVariant()},
      {u"", ktInt, QVariant()},
      {u"-Inf", ktFloat, -inf},
      {u"+INF", ktFloat, inf},
      {u"1e3", ktFloat, 1000.0},
      {u"info", ktFloat, QVariant()},
      {u"true", ktBool, true},
      {u"FALSE", ktBool, false},
      {u"0", ktBool, false},
      {u"2.5", ktBool, true},
      {u"nan", ktBool, QVariant()},
      {u"sim", ktBool, QVariant()},
  };
  for (const auto& c : cases) {
    const QStringView text(c.Text);
    SCOPED_TRACE(text.toString().toStdString());
    if (!c.Result.isValid()) {
      EXPECT_THROW(TIniKey::ParseValue(text, c.Type), Util::EConvertError);
      continue;
    }
    EXPECT_EQ(TIniKey::ParseValue(text, c.Type), c.Result);
  }
  // NaN differs from itself, so an equality row in the table could not check it.
  EXPECT_TRUE(std::isnan(TIniKey::ParseValue(u"NaN", ktFloat).toDouble()));
}

TEST_F(KeyedKeyTest, RenamingAKeyKeepsLookupsRight) {
  TIniManager doc("/nowhere", QStringList(), "D", ".x");
  doc.WriteKey("S", "Antigo", 1, ktInt, "None");
  // The name changes on the key itself, not through the document, so lookups have to go by its
  // present name.
  doc.ReadKey("S", "Antigo", "None")->p_Nome("Novo");
  EXPECT_EQ(doc.ReadKey("S", "antigo", "None"), nullptr);
  ASSERT_NE(doc.ReadKey("S", "NOVO", "None"), nullptr);
  EXPECT_EQ(doc.p_Key()->AsInt(), 1);
}

} // namespace
