{ Item types of the container tests, each made from an integer key (0 to 999) and a serial
  number that tells equal items apart: a string whose order is the order of its key, a record
  larger than a pointer that holds a string, and a class whose live instances are counted. }
Unit ContainerItems;
Interface

Uses SysUtils;

Type
  TName = AnsiString;

  TRec = Record
    Key: Integer;
    Name: AnsiString;
    Serial: Integer;
    Weight: Double;
  End;

  { Five bytes, no multiple of an alignment: a list's slot of it may be larger. Tag tells equal
    keys apart. }
  TFive = Packed Record
    Key: Integer;
    Tag: Byte;
  End;

  TTracked = Class
  Public
    Key, Serial: Integer;
    Constructor Create( AKey, ASerial: Integer );
    Destructor Destroy; override;
  End;

Var
  { TTracked instances created and not yet destroyed. }
  TrackedLive: Integer;

{ The name of Key: three digits, then 0 to 4 letters, so that names sort as their keys do. }
Function NameOf( Key: Integer ): TName;
{ The key whose name is Name. }
Function KeyOfName( Const Name: TName ): Integer;
{ The same name with its letters in lower case: equal to it where case is ignored. }
Function LowerNameOf( Key: Integer ): TName;
Function MakeRec( Key, Serial: Integer ): TRec;
{ Orders records by Key, then Name; Serial and Weight do not take part. }
Function CompareRec( Const A, B: TRec ): Integer;
{ Orders objects by Key; Serial does not take part. }
Function CompareTracked( Const A, B: TTracked ): Integer;
{ No order at all: -1, 0 or 1 at random (a sequence of its own that A and B stir, the same on
  every run), for a list that must survive a comparison that contradicts itself. }
Function CompareChaotic( A, B: Integer ): Integer;

Implementation

Constructor TTracked.Create( AKey, ASerial: Integer );
  Begin
    inherited Create;
    Key := AKey;
    Serial := ASerial;
    Inc( TrackedLive );
  End;

Destructor TTracked.Destroy;
  Begin
    Dec( TrackedLive );
    inherited Destroy;
  End;

{ The names are made once: the tests read them at every step, and a new string each time would
  make the run under heaptrc many times slower. }
Var
  Names, LowerNames: Array[ 0..999 ] Of TName;

Function NameOf( Key: Integer ): TName;
  Begin
    Result := Names[ Key ];
  End;

Function KeyOfName( Const Name: TName ): Integer;
  Begin
    Result := 100 * ( Ord( Name[ 1 ] ) - Ord( '0' ) ) + 10 * ( Ord( Name[ 2 ] ) - Ord( '0' ) )
              + Ord( Name[ 3 ] ) - Ord( '0' );
  End;

Function LowerNameOf( Key: Integer ): TName;
  Begin
    Result := LowerNames[ Key ];
  End;

Function MakeRec( Key, Serial: Integer ): TRec;
  Begin
    Result.Key := Key;
    Result.Name := NameOf( Key );
    Result.Serial := Serial;
    Result.Weight := Key / 4;
  End;

Function CompareRec( Const A, B: TRec ): Integer;
  Begin
    If A.Key < B.Key Then
      Result := -1
    Else If A.Key > B.Key Then
      Result := 1
    Else
      Result := CompareStr( A.Name, B.Name );
  End;

Function CompareTracked( Const A, B: TTracked ): Integer;
  Begin
    Result := Ord( A.Key > B.Key ) - Ord( A.Key < B.Key );
  End;

Var
  Chaos: Cardinal = 2463534242;

{$IFOPT Q+} {$DEFINE CHAOS_Q} {$ENDIF}
{$IFOPT R+} {$DEFINE CHAOS_R} {$ENDIF}
{$Q-} {$R-}
Function CompareChaotic( A, B: Integer ): Integer;
  Begin
    { The items stir the sequence; Or 1 keeps it from 0, where it would stay. }
    Chaos := ( Chaos Xor ( Cardinal( A ) * 2654435761 ) Xor Cardinal( B ) ) Or 1;
    Chaos := Chaos Xor ( Chaos Shl 13 );
    Chaos := Chaos Xor ( Chaos Shr 17 );
    Chaos := Chaos Xor ( Chaos Shl 5 );
    Result := Integer( Chaos Mod 3 ) - 1;
  End;
{$IFDEF CHAOS_Q} {$Q+} {$ENDIF}
{$IFDEF CHAOS_R} {$R+} {$ENDIF}

Var
  Key: Integer;
Initialization
  For Key := Low( Names ) To High( Names ) Do Begin
    Names[ Key ] := Format( '%.3d', [ Key ] ) + Copy( 'ABCD', 1, Key Mod 5 );
    LowerNames[ Key ] := LowerCase( Names[ Key ] );
  End;
End.
