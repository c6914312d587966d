/*
 * Stores the name list as one compile-time string and hands out a view of it. The text is written
 * as adjacent literals that the compiler joins with nothing between them, so each piece except the
 * last must end in a comma: without the one after "Minotaur" the list would hold
 * "MinotaurLeviathan". Names may contain dots, digits, underscores and exclamation marks, so the
 * comma alone separates them.
 */
#include "content/nicknames.hpp"

namespace content {

namespace {
// Kept as one text so that drawing a name is a cut at the commas and one random index.
constexpr std::string_view kNicknames =
    "Scooter,TrailBoom,Bomber,Kraken,Cobra,Reaper,Ronin,Titanium,Tempest,Hydra,Minotaur,"
    "Leviathan,Zigzag,Nibbler,Slinky,Wiggles,Noodle,Pretzel,Spaghetti,Fusilli,Ravioli,"
    "Gnocchi,Sidewinder,Rattler,Fangtastic,Venomous,Hissy,Coilspring,Scalebound,Slitherin,"
    "Quasar,Nebula,Pulsar,Comet,Meteor,Zenith,Nadir,Orbit,Eclipse,Solstice,Equinox,Blitz,"
    "Tornado,Cyclone,Typhoon,Monsoon,Squall,Thunder,Drizzle,Hailstone,Frostbite,Glacier,"
    "Icicle,Blizzard,Avalanche,Snowdrift,Permafrost,Ember,Cinder,Blaze,Inferno,Scorch,Magma,"
    "Lava,Wildfire,Kindle,Jinx,Gremlin,Goblin,Pixie,Sprite,Wisp,Banshee,Phantom,Specter,"
    "Wraith,Rogue,Bandit,Outlaw,Corsair,Buccaneer,Marauder,Raider,Plunder,Samurai,Shogun,"
    "Ninja,Shinobi,Kunoichi,Daimyo,Sensei,Gladiator,Centurion,Spartan,Legion,Warlord,"
    "Champion,Dynamo,Turbo,Nitro,Piston,Gearbox,Sprocket,Ratchet,Crank,Pixel,Glitch,Byte,"
    "Bitwise,Kernel,Debug,Cursor,Widget,Gizmo,Mango,Papaya,Kiwi,Lychee,Durian,Kumquat,Guava,"
    "Pomelo,Waffle,Pancake,Muffin,Crumpet,Biscuit,Cupcake,Brownie,Noisette,Otter,Badger,"
    "Ferret,Wombat,Lemur,Marmot,Weasel,Possum,Falcon,Osprey,Condor,Kestrel,Harrier,Merlin,"
    "Buzzard,Basilisk,Chimera,Griffin,Manticore,Wyvern,Gorgon,Cerberus,Pegasus,Quokka,"
    "Axolotl,Narwhal,Pangolin,Capybara,Okapi,Tapir,Zap!,Yikes!!,Boom!,Whoa!,Kapow!,Zoinks!,"
    "Mr.Wiggle,Dr.Scales,Sir.Hiss,Capt.Coil,Ace99,Nova7,R2Coil,Zed42,Loop8,Vex3000,Max2X,"
    "Dark_Coil,xX_Fang_Xx,Lil_Noodle,Big_Slurp,Sneaky_Pete,Spindle,Tangle,Twister,Corkscrew,"
    "Swirl,Helix,Spiral,Vortex,Grumble,Mumble,Rumble,Bumble,Fumble,Snapjaw,Gulper,Chomper,"
    "Muncher,Gobbler,Slurper,Zircon,Quartz,Obsidian,Onyx,Jasper,Topaz,Garnet,Yodel,Kazoo,"
    "Banjo,Tuba,Bongo";
}  // namespace

// Returns a view, not a copy. The text has static storage, so the view and pieces cut from it stay
// valid for the whole run, but a piece cut from the middle isn't null-terminated.
std::string_view NicknameList() { return kNicknames; }

}  // namespace content
