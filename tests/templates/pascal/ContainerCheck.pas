{ What the side-by-side container tests share: a random sequence that is the same on every run
  and compiler, and a failure that names the step and what differed. }
Unit ContainerCheck;
{ Text is String: AnsiString, or UnicodeString in DelphiUnicode mode, as the tests' own. }
{$H+}
Interface

Uses SysUtils;

{ Starts the sequence of NextRandom again at Start. }
Procedure RestartRandom( Start: Cardinal );
{ The next number of the sequence, in 0 .. Range - 1. }
Function NextRandom( Range: Integer ): Integer;
{ Writes which container failed at which step and why, and halts with exit code 1. }
Procedure Fail( Const Container: String; Step: Integer; Const What: String );
{ Fails unless Actual equals Expected. }
Procedure CheckInt( Const Container: String; Step: Integer; Const What: String;
                    Actual, Expected: Int64 );
{ The class and message of an exception, or '' for none, as the tests compare them. }
Function Describe( E: Exception ): String;
{ Format and IntToStr as String: the run-time library's AnsiString converted explicitly, which in
  DelphiUnicode mode keeps the compiler from warning at every implicit conversion. }
Function Fmt( Const Pattern: String; Const Args: Array Of Const ): String;
Function Num( Value: Int64 ): String;
{ The number of operations to run: the program's first argument, Default without one. }
Function OperationCount( Default: Integer ): Integer;

Implementation

Var
  State: Cardinal = 1;

Procedure RestartRandom( Start: Cardinal );
  Begin
    State := Start Or 1;
  End;

{$IFOPT Q+} {$DEFINE CHECK_Q} {$ENDIF}
{$IFOPT R+} {$DEFINE CHECK_R} {$ENDIF}
{$Q-} {$R-}
Function NextRandom( Range: Integer ): Integer;
  Begin
    { xorshift32: the same numbers wherever it runs }
    State := State Xor ( State Shl 13 );
    State := State Xor ( State Shr 17 );
    State := State Xor ( State Shl 5 );
    Result := Integer( State Mod Cardinal( Range ) );
  End;
{$IFDEF CHECK_Q} {$Q+} {$ENDIF}
{$IFDEF CHECK_R} {$R+} {$ENDIF}

Procedure Fail( Const Container: String; Step: Integer; Const What: String );
  Begin
    WriteLn( Container, ': operation ', Step, ': ', What );
    Halt( 1 );
  End;

Procedure CheckInt( Const Container: String; Step: Integer; Const What: String;
                    Actual, Expected: Int64 );
  Begin
    If Actual <> Expected Then
      Fail( Container, Step, What + ' is ' + Num( Actual ) + ', expected ' + Num( Expected ) );
  End;

Function Describe( E: Exception ): String;
  Begin
    If E = Nil Then
      Result := ''
    Else
      Result := String( E.ClassName ) + ': ' + String( E.Message );
  End;

Function Fmt( Const Pattern: String; Const Args: Array Of Const ): String;
  Begin
    Result := String( Format( AnsiString( Pattern ), Args ) );
  End;

Function Num( Value: Int64 ): String;
  Begin
    Result := String( IntToStr( Value ) );
  End;

Function OperationCount( Default: Integer ): Integer;
  Begin
    Result := Default;
    If ParamCount >= 1 Then
      Result := StrToInt( AnsiString( ParamStr( 1 ) ) );
  End;

End.
