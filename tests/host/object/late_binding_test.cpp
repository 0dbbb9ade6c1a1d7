/*
 * Exercises Send, IVarGet, IVarPut, CreateInstance and the class queries on small classes that
 * register themselves on first use. Shape and its subclass Square cover lookup, argument passing
 * and inheritance. Tracked covers the Axit life-cycle. Classes registered inside single tests
 * cover a target that drops its own owner and runaway recursion. A class exists by name only after
 * its Class() has run, so tests that create by name call it first. Tracked's counters are static,
 * so the counting fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/object/class_info.h"
#include "host/value/array_data.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::raisedCode;
using LateBindingTest = qvtest::HostTest;

// Shape (Area 0, Describe 2, Sides access/assign) and its subclass Square,
// which overrides Area and adds Scale 1.
class Shape : public Object {
 public:
  // The factory passes Shape's own ClassInfo. Square passes its ClassInfo through the explicit
  // constructor, so one C++ layout serves both classes.
  static const ClassInfo& Class() {
    static ClassInfo& c =
        RegisterClass("TestShape", nullptr, [] { return ObjectRef(new Shape(Class())); })
            .method("Area", 0, [](Object&, CallArgs&) { return Usual(0); })
            .method("Describe", 2,
                    [](Object&, CallArgs& a) {
                      // The result starts with PCount, followed by the ValType letter of each
                      // declared slot, where missing slots are NIL. For example, "1NU" means one
                      // numeric argument was passed and the second slot is NIL.
                      std::string seen = std::to_string(a.PCount());
                      for (const Usual& v : a.values()) seen += ValType(v);
                      // A by-reference parameter: the caller sees the new value.
                      a[0] = Usual("changed");
                      return Usual(seen);
                    })
            .access("Sides", [](Object& o) { return Usual(static_cast<Shape&>(o).sides); })
            .assign("Sides", [](Object& o, const Usual& v) {
              // The value is read with asLong without checking its type.
              static_cast<Shape&>(o).sides = v.asLong();
              return v;
            });
    return c;
  }
  explicit Shape(const ClassInfo& cls) : Object(cls) {}
  int32_t sides = 0;
};

class Square : public Shape {
 public:
  static const ClassInfo& Class() {
    static ClassInfo& c =
        RegisterClass("TestSquare", &Shape::Class(), [] { return ObjectRef(new Square()); })
            .method("Init", 1,
                    [](Object& o, CallArgs& a) {
                      // A NIL or missing argument leaves side at 1. CreateInstance with 2 gives
                      // side 2, so Area returns 4.
                      static_cast<Square&>(o).side = a[0].isNil() ? 1 : a[0].asLong();
                      return Usual();
                    })
            .method("Area", 0,
                    [](Object& o, CallArgs&) {
                      const int32_t s = static_cast<Square&>(o).side;
                      return Usual(s * s);
                    })
            .method("Scale", 1, [](Object& o, CallArgs& a) {
              // Scale multiplies the current side. From side 1, Scale 3 gives side 3, so Area
              // returns 9.
              static_cast<Square&>(o).side *= a[0].asLong();
              return Usual();
            });
    return c;
  }
  // The inherited Sides access reads 4 for every Square.
  Square() : Shape(Class()) { sides = 4; }
  int32_t side = 1;
};

// Counts its destructions and Axit calls; Axit can be told to misbehave.
class Tracked : public Object {
 public:
  // Selects what Axit does: nothing, raise Failure, or store a fresh reference to the object in
  // kept.
  enum class OnAxit { Nothing, Raise, KeepSelf };
  static inline int axits = 0;
  static inline int destroyed = 0;
  static inline Usual kept;  // where KeepSelf stores the object
  // Registered without a factory, so CreateInstance cannot build it by name.
  static const ClassInfo& Class() {
    static ClassInfo& c =
        RegisterClass("TestTracked", nullptr).method("Axit", 0, [](Object& o, CallArgs&) -> Usual {
          ++axits;
          auto& t = static_cast<Tracked&>(o);
          if (t.onAxit == OnAxit::Raise) raiseGeneric(host::GenCode::Failure, "from Axit");
          // Building a new Ref from the dying object gives it a fresh owner from within Axit.
          if (t.onAxit == OnAxit::KeepSelf) kept = Usual(Ref<Tracked>(&t));
          return Usual();
        });
    return c;
  }
  explicit Tracked(OnAxit behaviour = OnAxit::Nothing) : Object(Class()), onAxit(behaviour) {}
  ~Tracked() override { ++destroyed; }
  OnAxit onAxit;
};

class LateBindingWithCounters : public LateBindingTest {
 protected:
  // The counters are static inline and shared between tests, so they start from zero before each
  // counting test.
  void SetUp() override { Tracked::axits = Tracked::destroyed = 0; }
};

// Describe declares two parameters. Missing ones arrive as NIL, and PCount counts only the
// arguments actually passed.
TEST_F(LateBindingTest, MissingArgumentsArriveAsNilAndPCountTellsHowMany) {
  Usual shape(makeRef<Shape>(Shape::Class()));
  EXPECT_EQ(Send(shape, "Describe").asString(), "0UU");
  EXPECT_EQ(Send(shape, "Describe", 1).asString(), "1NU");
  EXPECT_EQ(Send(shape, "Describe", 1, "x").asString(), "2NC");
}

// Scale declares one parameter. A second argument is refused with ArgNum 2, the extra value, and
// the upper-cased method name. Scale's body never runs, so the side stays 1.
TEST_F(LateBindingTest, MoreArgumentsThanDeclaredAreRefusedBeforeTheCall) {
  Usual square(makeRef<Square>());
  Ref<Error> e = qvtest::raisedBy([&] { Send(square, "Scale", 2, 3); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GenCode, 1u);
  EXPECT_EQ(e->ArgNum, 2u);
  EXPECT_EQ(e->ArgValue.asLong(), 3);
  EXPECT_EQ(e->FuncSym, Symbol("SCALE"));
  EXPECT_EQ(Send(square, "Area").asLong(), 1);  // Scale did not run
}

// Passing an array through the Symbol overload lets the method's writes to its arguments reach the
// caller's array.
TEST_F(LateBindingTest, ArgumentsPassedAreWrittenBackToTheCaller) {
  Usual shape(makeRef<Shape>(Shape::Class()));
  Usual args[] = {Usual(1)};
  Send(shape, Symbol("Describe"), args);
  EXPECT_EQ(args[0].asString(), "changed");
}

// Each kind of target, an object lacking the name, NIL, a number and NULL_OBJECT, gives 13 for
// Send and 16 for access or assign.
TEST_F(LateBindingTest, UnknownNamesAndNonObjectsRaiseTheirCodes) {
  Usual shape(makeRef<Shape>(Shape::Class()));
  struct Case {
    Usual target;
    std::string label;
  } targets[] = {{shape, "shape"},
                 {Usual(), "NIL"},
                 {Usual(3), "number"},
                 {Usual::nullObject(), "NULL_OBJECT"}};
  for (const Case& c : targets) {
    EXPECT_EQ(raisedCode([&] { Send(c.target, "Perimeter"); }), 13u) << c.label;
    EXPECT_EQ(raisedCode([&] { IVarGet(c.target, Symbol("Colour")); }), 16u) << c.label;
    EXPECT_EQ(raisedCode([&] { IVarPut(c.target, Symbol("Colour"), Usual(1)); }), 16u) << c.label;
  }
  // A method is not an access and the other way round.
  EXPECT_EQ(raisedCode([&] { IVarGet(shape, Symbol("Area")); }), 16u);
  // In the same way, an access name cannot be sent as a method.
  EXPECT_EQ(raisedCode([&] { Send(shape, "Sides"); }), 13u);
}

// Lookup ignores case. Scale 3 makes the side 3, so AREA returns 9.
TEST_F(LateBindingTest, NamesAreCaseInsensitive) {
  Usual square(makeRef<Square>());
  Send(square, "sCaLe", 3);
  EXPECT_EQ(Send(square, "AREA").asLong(), 9);
  IVarPut(square, Symbol("sides"), Usual(5));
  EXPECT_EQ(IVarGet(square, Symbol("SIDES")).asLong(), 5);
}

// Scale 2 makes the square's side 2, so its own Area returns 4 while Shape's still returns 0.
TEST_F(LateBindingTest, SubclassesInheritAndOverride) {
  Usual shape(makeRef<Shape>(Shape::Class()));
  Usual square(makeRef<Square>());
  Send(square, "Scale", 2);
  EXPECT_EQ(Send(shape, "Area").asLong(), 0);
  EXPECT_EQ(Send(square, "Area").asLong(), 4);              // override
  EXPECT_EQ(Send(square, "Describe").asString(), "0UU");    // inherited method
  EXPECT_EQ(IVarGet(square, Symbol("Sides")).asLong(), 4);  // inherited access

  // Each query reports only its own kind of member, inherited members count, and a NIL target
  // answers false to all three.
  struct Case {
    const Usual& target;
    const char* name;
    bool method, access, assign;
  } cases[] = {
      {shape, "Area", true, false, false},   {shape, "Scale", false, false, false},
      {square, "Scale", true, false, false}, {square, "Describe", true, false, false},
      {square, "Sides", false, true, true},  {Usual(), "Area", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMethodOf(c.target, Symbol(c.name)), c.method) << c.name;
    EXPECT_EQ(IsAccess(c.target, Symbol(c.name)), c.access) << c.name;
    EXPECT_EQ(IsAssign(c.target, Symbol(c.name)), c.assign) << c.name;
  }
}

// IsInstanceOf walks the base chain and compares class names regardless of case. Numbers and
// NULL_OBJECT are never instances, and ClassName gives them an empty Symbol.
TEST_F(LateBindingTest, InstanceOfFollowsTheBaseChain) {
  Usual shape(makeRef<Shape>(Shape::Class()));
  Usual square(makeRef<Square>());
  EXPECT_TRUE(IsInstanceOf(square, Symbol("TestShape")));
  EXPECT_TRUE(IsInstanceOf(square, Symbol("testsquare")));
  EXPECT_FALSE(IsInstanceOf(shape, Symbol("TestSquare")));
  EXPECT_FALSE(IsInstanceOf(shape, Symbol("NoSuchClass")));
  EXPECT_FALSE(IsInstanceOf(Usual(1), Symbol("TestShape")));
  EXPECT_FALSE(IsInstanceOf(Usual::nullObject(), Symbol("TestShape")));
  EXPECT_EQ(ClassName(square), Symbol("TESTSQUARE"));
  EXPECT_EQ(ClassName(Usual("text")), Symbol());
  EXPECT_EQ(ClassName(Usual::nullObject()), Symbol());
}

// The arguments go to Init: 3 gives side 3 and area 9, no argument leaves side 1, and 2 gives area
// 4.
TEST_F(LateBindingTest, CreateInstanceSendsInitWithTheArguments) {
  Square::Class();
  Usual args[] = {Usual(3)};
  Usual square = CreateInstance(Symbol("TestSquare"), args);
  EXPECT_EQ(ClassName(square), Symbol("TESTSQUARE"));
  EXPECT_EQ(Send(square, "Area").asLong(), 9);
  EXPECT_EQ(Send(CreateInstance(Symbol("TestSquare")), "Area").asLong(), 1);
  EXPECT_EQ(Send(CreateInstance(Symbol("TestSquare"), 2), "Area").asLong(), 4);

  // Shape has no Init: arguments would be lost, so they are refused.
  Shape::Class();
  EXPECT_EQ(ClassName(CreateInstance(Symbol("TestShape"))), Symbol("TESTSHAPE"));
  // Shape has no Init, so any argument is refused with code 1. Two arguments for Square's
  // one-parameter Init are refused the same way. An unknown class and a class with no factory both
  // give 13.
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("TestShape"), args); }), 1u);
  Usual tooMany[] = {Usual(1), Usual(2)};
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("TestSquare"), tooMany); }), 1u);
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("NoSuchClass")); }), 13u);
  Tracked::Class();  // registered without a factory
  EXPECT_EQ(raisedCode([&] { CreateInstance(Symbol("TestTracked")); }), 13u);
}

TEST_F(LateBindingTest, HostClassesCanBeCreatedByNameFirst) {
  for (const char* name :
       {"Error", "DbError", "DataServer", "HyperLabel", "FieldSpec", "DataField", "FileSpec"}) {
    // These host classes are found by name without any Class() call in the test.
    EXPECT_NE(FindClass(Symbol(name)), nullptr) << name;
  }
}

TEST_F(LateBindingTest, AClassNameIsRegisteredOnce) {
  Shape::Class();
  // A name that differs only in case counts as the same class, so registering it again is refused
  // with code 1.
  EXPECT_EQ(raisedCode([] { RegisterClass("testshape", nullptr); }), 1u);
}

// registerAxit arms the Axit call. Dropping t still leaves copy as an owner, so Axit waits until
// copy goes at the end of the scope. Then Axit runs once and the object is destroyed.
TEST_F(LateBindingWithCounters, AxitRunsOnceWhenTheLastReferenceGoes) {
  {
    auto t = makeRef<Tracked>();
    t->registerAxit();
    Usual copy(t);
    t = nullptr;
    EXPECT_EQ(Tracked::axits, 0);
  }
  EXPECT_EQ(Tracked::axits, 1);
  EXPECT_EQ(Tracked::destroyed, 1);
}

// The first object is never registered, and the second is registered then unregistered. Neither
// runs Axit, and both are destroyed.
TEST_F(LateBindingWithCounters, AxitIsSkippedWhenNotOrNoLongerRegistered) {
  makeRef<Tracked>();
  auto t = makeRef<Tracked>();
  t->registerAxit();
  t->unregisterAxit();
  t = nullptr;
  EXPECT_EQ(Tracked::axits, 0);
  EXPECT_EQ(Tracked::destroyed, 2);
}

// An error raised inside Axit does not escape the release, and the object is still freed. With
// KeepSelf, the reference stored by Axit keeps the object alive. Releasing kept later destroys it
// without a second Axit.
TEST_F(LateBindingWithCounters, AxitMayRaiseOrKeepTheObject) {
  {
    auto t = makeRef<Tracked>(Tracked::OnAxit::Raise);
    t->registerAxit();
  }
  EXPECT_EQ(Tracked::axits, 1);
  EXPECT_EQ(Tracked::destroyed, 1);  // the error went nowhere; the object is freed

  {
    auto t = makeRef<Tracked>(Tracked::OnAxit::KeepSelf);
    t->registerAxit();
  }
  EXPECT_EQ(Tracked::axits, 2);
  EXPECT_EQ(Tracked::destroyed, 1);  // kept alive by Axit
  Tracked::kept = Usual();
  EXPECT_EQ(Tracked::axits, 2);  // no second Axit
  EXPECT_EQ(Tracked::destroyed, 2);
}

// Drop clears the only owner during its own call. Send receives a bare Object&, so the method can
// still use o only because the call itself keeps the target alive until it returns.
TEST_F(LateBindingTest, ATargetSurvivesDroppingItsLastOwnerDuringTheCall) {
  static Usual holder;
  static const ClassInfo& c =
      RegisterClass("TestSelfDropper", nullptr).method("Drop", 0, [](Object& o, CallArgs&) {
        holder = Usual();                                 // the only owner goes
        return Usual(ClassName(Usual(Ref<Object>(&o))));  // still usable
      });
  // The Shape is built with the new ClassInfo, so its lookups find Drop.
  holder = Usual(makeRef<Shape>(c));
  Object* raw = holder.asObject();
  EXPECT_EQ(Send(*raw, Symbol("Drop"), {}).asSymbol(), Symbol("TESTSELFDROPPER"));
  EXPECT_TRUE(holder.isNil());
}

// Down sends itself until the nesting limit stops it with code 8, the TooComplex code of the
// boundary table. depth is static so that the capture-free lambda can count its calls, and it ends
// equal to kMaxCallDepth.
TEST_F(LateBindingTest, RunawayRecursionEndsInAHostError) {
  static int depth = 0;
  static const ClassInfo& c =
      RegisterClass("TestRecurser", nullptr).method("Down", 0, [](Object& o, CallArgs&) {
        ++depth;
        return Send(o, Symbol("Down"), {});
      });
  Usual recurser(makeRef<Shape>(c));
  EXPECT_EQ(raisedCode([&] { Send(recurser, "Down"); }), 8u);
  EXPECT_EQ(depth, static_cast<int>(kMaxCallDepth));
  // The nesting count unwound with the error: a new call starts from zero.
  depth = 0;
  EXPECT_EQ(raisedCode([&] { Send(recurser, "Down"); }), 8u);
  EXPECT_EQ(depth, static_cast<int>(kMaxCallDepth));
}

}  // namespace
