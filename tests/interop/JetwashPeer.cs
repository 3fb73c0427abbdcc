// The game's save records as the .NET build declares them, and a small driver around
// BinaryFormatter: it writes files for the C++ reader to load, checks files the C++ writer
// made, and times BinaryFormatter for the save benchmark.
//   mono Jetwash.exe write DIR      writes mono_*.bin
//   mono Jetwash.exe check DIR      reads ours_*.bin, checks every field, exit 0 when all match
//   mono Jetwash.exe bench FILE N   per-op times of loading and saving the player record
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public struct Vector3
{
    public float x, y, z;
    public Vector3(float _x, float _y, float _z) { x = _x; y = _y; z = _z; }
    public override string ToString() { var c = CultureInfo.InvariantCulture; return "(" + x.ToString("R", c) + ", " + y.ToString("R", c) + ", " + z.ToString("R", c) + ")"; }
}

[Serializable]
public class PurchasedGunData
{
    public int gunIndex;
    public int selectedSkinIndex;
    public List<int> purchasedSkinIndexes = new List<int>();
}

[Serializable]
public class PlayerDynamicData
{
    private int coins;
    private int tickets;
    private int currentGunIndex;
    private int completedStoryLevel;
    private int completedChallengeLevel;
    private List<PurchasedGunData> purchasedGunData;

    public PlayerDynamicData()
    {
        completedChallengeLevel = 0; coins = 100; tickets = 2; currentGunIndex = 0; completedStoryLevel = 0;
        purchasedGunData = new List<PurchasedGunData>();
        var gun = new PurchasedGunData();
        gun.purchasedSkinIndexes.Add(0);
        purchasedGunData.Add(gun);
    }

    public void SetCoins(int _value) { coins += _value; }
    public void SetTickets(int _value) { tickets += _value; }
    public void SetCurrentGunIndex(int _value) { currentGunIndex = _value; }
    public void SetCompletedStoryLevel(int _value) { completedStoryLevel += _value; }
    public void SetCompletedChallengeLevel(int _value) { completedChallengeLevel += _value; }
    public List<PurchasedGunData> GetPurchasedGunData() { return purchasedGunData; }
    public void ReplacePurchasedGunData(List<PurchasedGunData> _list) { purchasedGunData = _list; }
    public PurchasedGunData GetPurchasedGunDataByIndex(int _gunIndex) { return purchasedGunData.Find(g => g.gunIndex == _gunIndex); }
    public void AddPurchasedGun(int _gunIndex)
    {
        if (GetPurchasedGunDataByIndex(_gunIndex) != null) return;
        var gun = new PurchasedGunData();
        gun.gunIndex = _gunIndex;
        purchasedGunData.Add(gun);
    }
    public void AddPurchasedGunSkin(int _gunIndex, int _skinIndex)
    {
        var gun = GetPurchasedGunDataByIndex(_gunIndex);
        if (gun == null) { AddPurchasedGun(_gunIndex); gun = GetPurchasedGunDataByIndex(_gunIndex); }
        if (!gun.purchasedSkinIndexes.Contains(_skinIndex)) gun.purchasedSkinIndexes.Add(_skinIndex);
        gun.selectedSkinIndex = _skinIndex;
    }
    public void SetSelectedSkinIndex(int _gunIndex, int _skinIndex)
    {
        var gun = GetPurchasedGunDataByIndex(_gunIndex);
        if (gun != null) gun.selectedSkinIndex = _skinIndex;
    }

    public string Describe()
    {
        var text = "coins=" + coins + " tickets=" + tickets + " currentGunIndex=" + currentGunIndex +
                   " completedStoryLevel=" + completedStoryLevel + " completedChallengeLevel=" + completedChallengeLevel + " guns=[";
        foreach (var gun in purchasedGunData)
            text += "{" + gun.gunIndex + " sel " + gun.selectedSkinIndex + " skins " + string.Join(",", gun.purchasedSkinIndexes) + "}";
        return text + "]";
    }
}

[Serializable]
public class GameData
{
    public bool[] cleanedObjects;
    public Vector3 playerPos;
    public Vector3 playerRot;
    public bool isSit;

    public string Describe()
    {
        var flags = cleanedObjects == null ? "null" : string.Join(",", Array.ConvertAll(cleanedObjects, b => b ? "1" : "0"));
        return "cleanedObjects=[" + flags + "] playerPos=" + playerPos + " playerRot=" + playerRot + " isSit=" + isSit;
    }
}

public static class Peer
{
    // The same records as the C++ test builds, by the same operations.
    static PlayerDynamicData PlayerWithGuns()
    {
        var player = new PlayerDynamicData();
        player.SetCoins(2400);
        player.SetTickets(5);
        player.SetCurrentGunIndex(5);
        player.SetCompletedStoryLevel(9);
        player.SetCompletedChallengeLevel(3);
        player.AddPurchasedGunSkin(5, 1);
        player.AddPurchasedGunSkin(5, 3);
        player.AddPurchasedGun(2);
        for (int skin = 0; skin < 5; ++skin) player.AddPurchasedGunSkin(7, skin);
        player.SetSelectedSkinIndex(7, 2);
        return player;
    }

    // The same content in lists with room to spare, as a list made with a capacity has.
    static PlayerDynamicData PlayerWithSpareCapacity()
    {
        var player = PlayerWithGuns();
        var roomy = new List<PurchasedGunData>(16);
        foreach (var gun in player.GetPurchasedGunData())
        {
            var skins = new List<int>(16);
            skins.AddRange(gun.purchasedSkinIndexes);
            gun.purchasedSkinIndexes = skins;
            roomy.Add(gun);
        }
        player.ReplacePurchasedGunData(roomy);
        return player;
    }

    static GameData Level()
    {
        var level = new GameData();
        level.cleanedObjects = new bool[] { true, false, true, true, false };
        level.playerPos = new Vector3(1.5f, -2.25f, 300000f);
        level.playerRot = new Vector3(10f, 270.5f, 0f);
        level.isSit = true;
        return level;
    }

    static GameData EmptyLevel()
    {
        var level = new GameData();
        level.cleanedObjects = new bool[0];
        return level;
    }

    static void Write(string _path, object _record)
    {
        using (var file = File.Create(_path)) new BinaryFormatter().Serialize(file, _record);
    }

    static object Read(string _path)
    {
        using (var file = File.OpenRead(_path)) return new BinaryFormatter().Deserialize(file);
    }

    static int failures = 0;

    static void Expect(string _file, string _what, string _expected, string _actual)
    {
        if (_expected == _actual) return;
        Console.WriteLine("MISMATCH " + _file + " " + _what + ":\n  expected " + _expected + "\n  got      " + _actual);
        ++failures;
    }

    static void Check(string _dir, string _name, object _expected)
    {
        var path = Path.Combine(_dir, _name);
        object actual;
        try { actual = Read(path); }
        catch (Exception e) { Console.WriteLine("CANNOT READ " + _name + ": " + e.GetType().Name + ": " + e.Message); ++failures; return; }
        if (_expected is PlayerDynamicData)
        {
            var player = actual as PlayerDynamicData;
            Expect(_name, "type", "PlayerDynamicData", actual.GetType().Name);
            if (player != null) Expect(_name, "fields", ((PlayerDynamicData)_expected).Describe(), player.Describe());
        }
        else
        {
            var level = actual as GameData;
            Expect(_name, "type", "GameData", actual.GetType().Name);
            if (level != null) Expect(_name, "fields", ((GameData)_expected).Describe(), level.Describe());
        }
    }

    static int Bench(string _file, int _iterations)
    {
        var bytes = File.ReadAllBytes(_file);
        object record = null;
        // Warm the JIT and the formatter's type caches first.
        for (int i = 0; i < 200; ++i) record = new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < _iterations; ++i) record = new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        double loadNs = watch.Elapsed.TotalMilliseconds * 1e6 / _iterations;
        long size = 0;
        for (int i = 0; i < 200; ++i) { var s = new MemoryStream(); new BinaryFormatter().Serialize(s, record); }
        watch.Restart();
        for (int i = 0; i < _iterations; ++i)
        {
            var stream = new MemoryStream();
            new BinaryFormatter().Serialize(stream, record);
            size = stream.Length;
        }
        double saveNs = watch.Elapsed.TotalMilliseconds * 1e6 / _iterations;
        Console.WriteLine("load_ns " + loadNs.ToString("R", CultureInfo.InvariantCulture));
        Console.WriteLine("save_ns " + saveNs.ToString("R", CultureInfo.InvariantCulture));
        Console.WriteLine("bytes " + size);
        return 0;
    }

    public static int Main(string[] _args)
    {
        if (_args.Length == 2 && _args[0] == "write")
        {
            Write(Path.Combine(_args[1], "mono_player_new.bin"), new PlayerDynamicData());
            Write(Path.Combine(_args[1], "mono_player_guns.bin"), PlayerWithGuns());
            Write(Path.Combine(_args[1], "mono_player_roomy.bin"), PlayerWithSpareCapacity());
            Write(Path.Combine(_args[1], "mono_level.bin"), Level());
            Write(Path.Combine(_args[1], "mono_level_empty.bin"), EmptyLevel());
            return 0;
        }
        if (_args.Length == 2 && _args[0] == "check")
        {
            Check(_args[1], "ours_player_new.bin", new PlayerDynamicData());
            Check(_args[1], "ours_player_guns.bin", PlayerWithGuns());
            Check(_args[1], "ours_level.bin", Level());
            Check(_args[1], "ours_level_empty.bin", EmptyLevel());
            if (failures == 0) Console.WriteLine("all fields match");
            return failures == 0 ? 0 : 1;
        }
        if (_args.Length == 3 && _args[0] == "bench")
        {
            return Bench(_args[1], int.Parse(_args[2]));
        }
        Console.WriteLine("usage: Jetwash.exe write DIR | check DIR | bench FILE N");
        return 2;
    }
}
