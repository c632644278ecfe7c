// The .NET side of the room save interop tests and benchmark. It must be
// compiled to Assembly-CSharp.exe: BinaryFormatter then names the game's
// library in the files it writes, and one library record is what we write too.
//
//   mono Assembly-CSharp.exe read FILE           prints the room FILE holds as text
//   mono Assembly-CSharp.exe write TEXT OUT      writes the room TEXT describes
//   mono Assembly-CSharp.exe bench FILE ITERS    times serialising and deserialising FILE's room
//   mono Assembly-CSharp.exe kinds OUT           writes an AllKinds object
//
// Text: one line per member in declaration order, "name count values...";
// floats as 8 hex digits of their bits, strings as "=" and hex UTF-8 bytes or
// "~" for null, structure entries as "child,parent".
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public struct serializationInfo {
  public int childIndex;
  public int parentIndex;
}

[Serializable]
public class MyLevelData {
  public float[] arrayOfPositionsX;
  public float[] arrayOfPositionsY;
  public float[] arrayOfPositionsZ;
  public float[] arrayOfLocalScaleX;
  public int[] arrayOfBaseSortingOrder;
  public string[] arrayOfSortingLayerName;
  public bool[] arrayOfIsAllowToDrag;
  public bool[] arrayOfActiveStatus;
  public int[] arrayOfGeneratorObjectUsed;
  public bool[] arrayOfSwitcherObjectsUsed;
  public int[] arrayOfStateChangerObjectsUsed;
  public serializationInfo[] arrayOfStructure;
  public float CameraX;
}

// One member of every kind a class graph can hold, for the reader's tests.
[Serializable]
public class AllKinds {
  public bool flag = true;
  public byte u8 = 200;
  public sbyte i8 = -100;
  public char letter = '\u00e9';
  public decimal money = 123.456m;
  public double real = -1.25;
  public short i16 = -30000;
  public int i32 = -2000000000;
  public long i64 = -9000000000000000000;
  public float single = 0.5f;
  public TimeSpan span = TimeSpan.FromTicks(1234567890);
  public DateTime when = new DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind.Utc);
  public ushort u16 = 65000;
  public uint u32 = 4000000000;
  public ulong u64 = 18000000000000000000;
  public string text = "Schlafzimmer \u00fc";
  public string none = null;
  public string again;
  public int[][] jagged = { new[] { 1, 2 }, new int[0], null };
  public int[,] grid = { { 1, 2, 3 }, { 4, 5, 6 } };
  public Array offset = Array.CreateInstance(typeof(int), new[] { 3 }, new[] { 5 });
  public object[] mixed = { 7, "seven", null, null, null, 7.5, 'x', null };
  public object[] manyNulls = new object[300];
  public serializationInfo pair;
  public AllKinds self;
  public List<int> list = new List<int> { 4, 5 };

  public AllKinds() {
    again = text;
    self = this;
    pair.childIndex = 3;
    pair.parentIndex = 4;
    for (int i = 0; i < 3; ++i) offset.SetValue(10 + i, 5 + i);
  }
}

// Whatever library a save names, its classes are ours.
sealed class AnyLibraryBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    string name = typeName;
    int dot = Math.Max(name.LastIndexOf('.'), name.LastIndexOf('+'));
    if (dot >= 0) name = name.Substring(dot + 1);
    if (name == "MyLevelData") return typeof(MyLevelData);
    if (name == "serializationInfo") return typeof(serializationInfo);
    return null;
  }
}

static class SavePeer {
  static BinaryFormatter Formatter() {
    var formatter = new BinaryFormatter();
    formatter.Binder = new AnyLibraryBinder();
    return formatter;
  }

  static string Bits(float f) {
    return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
  }

  static float Float(string hex) {
    return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(hex, NumberStyles.HexNumber)), 0);
  }

  static void Line(StringBuilder text, string name, int count, IEnumerable<string> values) {
    text.Append(name).Append(' ').Append(count);
    foreach (string value in values) text.Append(' ').Append(value);
    text.Append('\n');
  }

  static IEnumerable<string> Map<T>(T[] values, Func<T, string> f) {
    foreach (T value in values) yield return f(value);
  }

  static string ToText(MyLevelData d) {
    var t = new StringBuilder();
    Line(t, "arrayOfPositionsX", d.arrayOfPositionsX.Length, Map(d.arrayOfPositionsX, Bits));
    Line(t, "arrayOfPositionsY", d.arrayOfPositionsY.Length, Map(d.arrayOfPositionsY, Bits));
    Line(t, "arrayOfPositionsZ", d.arrayOfPositionsZ.Length, Map(d.arrayOfPositionsZ, Bits));
    Line(t, "arrayOfLocalScaleX", d.arrayOfLocalScaleX.Length, Map(d.arrayOfLocalScaleX, Bits));
    Line(t, "arrayOfBaseSortingOrder", d.arrayOfBaseSortingOrder.Length, Map(d.arrayOfBaseSortingOrder, Int));
    Line(t, "arrayOfSortingLayerName", d.arrayOfSortingLayerName.Length, Map(d.arrayOfSortingLayerName, Str));
    Line(t, "arrayOfIsAllowToDrag", d.arrayOfIsAllowToDrag.Length, Map(d.arrayOfIsAllowToDrag, Bool));
    Line(t, "arrayOfActiveStatus", d.arrayOfActiveStatus.Length, Map(d.arrayOfActiveStatus, Bool));
    Line(t, "arrayOfGeneratorObjectUsed", d.arrayOfGeneratorObjectUsed.Length, Map(d.arrayOfGeneratorObjectUsed, Int));
    Line(t, "arrayOfSwitcherObjectsUsed", d.arrayOfSwitcherObjectsUsed.Length, Map(d.arrayOfSwitcherObjectsUsed, Bool));
    Line(t, "arrayOfStateChangerObjectsUsed", d.arrayOfStateChangerObjectsUsed.Length,
         Map(d.arrayOfStateChangerObjectsUsed, Int));
    Line(t, "arrayOfStructure", d.arrayOfStructure.Length,
         Map(d.arrayOfStructure, s => Int(s.childIndex) + "," + Int(s.parentIndex)));
    Line(t, "CameraX", 1, new[] { Bits(d.CameraX) });
    return t.ToString();
  }

  static string Int(int i) { return i.ToString(CultureInfo.InvariantCulture); }
  static string Bool(bool b) { return b ? "1" : "0"; }

  static string Str(string s) {
    if (s == null) return "~";
    var hex = new StringBuilder("=");
    foreach (byte b in new UTF8Encoding(false, true).GetBytes(s)) hex.Append(b.ToString("x2"));
    return hex.ToString();
  }

  static string Unstr(string token) {
    if (token == "~") return null;
    if (token.Length == 0 || token[0] != '=') throw new FormatException("bad string token " + token);
    var bytes = new byte[(token.Length - 1) / 2];
    for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(token.Substring(1 + 2 * i, 2), 16);
    // Equal strings become one instance, so BinaryFormatter writes each once.
    return string.Intern(new UTF8Encoding(false, true).GetString(bytes));
  }

  static MyLevelData FromText(string text) {
    var lines = new Dictionary<string, string[]>();
    foreach (string line in text.Split('\n')) {
      if (line.Length == 0) continue;
      string[] parts = line.Split(' ');
      int count = int.Parse(parts[1], CultureInfo.InvariantCulture);
      var values = new string[count];
      Array.Copy(parts, 2, values, 0, count);
      lines[parts[0]] = values;
    }
    var d = new MyLevelData();
    d.arrayOfPositionsX = Array.ConvertAll(lines["arrayOfPositionsX"], Float);
    d.arrayOfPositionsY = Array.ConvertAll(lines["arrayOfPositionsY"], Float);
    d.arrayOfPositionsZ = Array.ConvertAll(lines["arrayOfPositionsZ"], Float);
    d.arrayOfLocalScaleX = Array.ConvertAll(lines["arrayOfLocalScaleX"], Float);
    d.arrayOfBaseSortingOrder = Array.ConvertAll(lines["arrayOfBaseSortingOrder"], ParseInt);
    d.arrayOfSortingLayerName = Array.ConvertAll(lines["arrayOfSortingLayerName"], Unstr);
    d.arrayOfIsAllowToDrag = Array.ConvertAll(lines["arrayOfIsAllowToDrag"], s => s == "1");
    d.arrayOfActiveStatus = Array.ConvertAll(lines["arrayOfActiveStatus"], s => s == "1");
    d.arrayOfGeneratorObjectUsed = Array.ConvertAll(lines["arrayOfGeneratorObjectUsed"], ParseInt);
    d.arrayOfSwitcherObjectsUsed = Array.ConvertAll(lines["arrayOfSwitcherObjectsUsed"], s => s == "1");
    d.arrayOfStateChangerObjectsUsed = Array.ConvertAll(lines["arrayOfStateChangerObjectsUsed"], ParseInt);
    d.arrayOfStructure = Array.ConvertAll(lines["arrayOfStructure"], s => {
      string[] pair = s.Split(',');
      var entry = new serializationInfo();
      entry.childIndex = ParseInt(pair[0]);
      entry.parentIndex = ParseInt(pair[1]);
      return entry;
    });
    d.CameraX = Float(lines["CameraX"][0]);
    return d;
  }

  static int ParseInt(string s) { return int.Parse(s, CultureInfo.InvariantCulture); }

  static MyLevelData Load(string path) {
    using (var stream = File.OpenRead(path)) {
      object root = Formatter().Deserialize(stream);
      var data = root as MyLevelData;
      if (data == null) throw new InvalidDataException("root is " + root.GetType().FullName);
      return data;
    }
  }

  static void Bench(string path, int iterations) {
    MyLevelData data = Load(path);
    BinaryFormatter formatter = Formatter();
    var buffer = new MemoryStream();
    for (int i = 0; i < 20; ++i) {  // JIT warm-up
      buffer.SetLength(0);
      formatter.Serialize(buffer, data);
      buffer.Position = 0;
      formatter.Deserialize(buffer);
    }
    var clock = Stopwatch.StartNew();
    for (int i = 0; i < iterations; ++i) {
      buffer.SetLength(0);
      formatter.Serialize(buffer, data);
    }
    double serialize = clock.Elapsed.TotalMilliseconds * 1000.0 / iterations;
    clock.Restart();
    for (int i = 0; i < iterations; ++i) {
      buffer.Position = 0;
      formatter.Deserialize(buffer);
    }
    double deserialize = clock.Elapsed.TotalMilliseconds * 1000.0 / iterations;
    Console.WriteLine("mono_serialize_us {0}", serialize.ToString("F2", CultureInfo.InvariantCulture));
    Console.WriteLine("mono_deserialize_us {0}", deserialize.ToString("F2", CultureInfo.InvariantCulture));
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "read") {
        Console.Out.Write(ToText(Load(args[1])));
        return 0;
      }
      if (args.Length == 3 && args[0] == "write") {
        MyLevelData data = FromText(File.ReadAllText(args[1], Encoding.ASCII));
        using (var stream = File.Create(args[2])) Formatter().Serialize(stream, data);
        return 0;
      }
      if (args.Length == 2 && args[0] == "kinds") {
        using (var stream = File.Create(args[1])) Formatter().Serialize(stream, new AllKinds());
        return 0;
      }
      if (args.Length == 3 && args[0] == "bench") {
        Bench(args[1], int.Parse(args[2], CultureInfo.InvariantCulture));
        return 0;
      }
      Console.Error.WriteLine("usage: read FILE | write TEXT OUT | bench FILE ITERS");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
